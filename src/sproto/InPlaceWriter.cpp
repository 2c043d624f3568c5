#include "sproto/InPlaceWriter.h"

#include <stdexcept>

namespace diceboard::sproto {

void InPlaceWriter::TooManyFields() {
    throw std::length_error("sproto: too many field words");
}

// The rest are faults of the code that sized or fills the room, never of data.

void InPlaceWriter::OutOfRoom() {
    throw std::logic_error("sproto: struct larger than the room taken for it");
}

void InPlaceWriter::TooManyWords() {
    throw std::logic_error("sproto: more field words than announced");
}

void InPlaceWriter::TooFewWords() {
    throw std::logic_error("sproto: fewer field words than announced");
}

void InPlaceWriter::TooLong() {
    throw std::length_error("sproto: data part longer than 4 GiB");
}

void InPlaceWriter::OutOfOrder() {
    throw std::logic_error("sproto: fields must be written in ascending tag order");
}

}  // namespace diceboard::sproto
