#pragma once

#include <string>

#include "platform/uikit/PackageDescription.h"

namespace diceboard::assetgen {

// The smallest well-formed file of each kind the client loads, with nothing in it:
// the build's asset root holds one wherever the shipped tree has no art. Each returns
// the file's bytes.

// A fully transparent PNG picture of width x height pixels (at least 1 x 1).
std::string EmptyPng(int width, int height);
// A plain grey baseline JPEG picture of width x height pixels (at least 1 x 1).
std::string EmptyJpeg(int width, int height);
// A RIFF/WAVE file of 16-bit mono silence lasting `seconds`.
std::string SilentWave(double seconds);
// One MPEG-1 Layer III frame of mono silence (36 ms).
std::string SilentMpeg();
// A TrueType font file without glyphs: the font header and no tables.
std::string EmptyFont();
// A skeleton data file with the skeleton's animations and their events.
std::string SkeletonFile(const platform::uikit::SkeletonDescription& skeleton);

}  // namespace diceboard::assetgen
