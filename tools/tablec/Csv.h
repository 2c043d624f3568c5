#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace diceboard::tablec {

// A fault in a table source; what() reads "file:line: message".
class TableError : public std::runtime_error {
  public:
    TableError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message),
          file_(file),
          line_(line) {}

    const std::string& file() const { return file_; }
    int line() const { return line_; }

  private:
    std::string file_;
    int line_;
};

struct CsvCell {
    std::string text;
    bool quoted = false;  // "" is an empty text; a bare empty cell is a field left out
};

struct CsvRecord {
    int line = 0;  // where the record starts
    std::vector<CsvCell> cells;
};

// Comma-separated records: cells holding a comma, a quote or a line break are
// enclosed in double quotes, with a quote inside written twice. Lines whose first
// character is '#' and empty lines are skipped; a UTF-8 byte-order mark at the
// start is dropped; lines may end in "\n" or "\r\n".
std::vector<CsvRecord> ParseCsv(std::string_view text, const std::string& file);

}  // namespace diceboard::tablec
