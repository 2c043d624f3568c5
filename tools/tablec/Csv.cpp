/*
 * Splits CSV text into records of cells in one forward pass. A single position moves through the
 * text, and a line counter moves with it so that records and errors can name their line. Each
 * record is read cell by cell, quoted or bare, until a cell is followed by something other than a
 * comma. Faulty quoting throws and gives no records at all.
 */
#include "Csv.h"

namespace diceboard::tablec {

std::vector<CsvRecord> ParseCsv(std::string_view text, const std::string& file) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    std::vector<CsvRecord> records;
    std::size_t at = 0;
    int line = 1;
    // The end of the input counts as a line end, so the last line needs no break. A '\r' counts
    // only right before '\n'; a lone one is cell text.
    auto atLineEnd = [&](std::size_t i) {
        return i >= text.size() || text[i] == '\n' ||
               (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
    };
    auto skipLineEnd = [&]() {
        if (at < text.size() && text[at] == '\r') {
            ++at;
        }
        if (at < text.size() && text[at] == '\n') {
            ++at;
            ++line;
        }
    };
    while (at < text.size()) {
        if (atLineEnd(at)) {
            skipLineEnd();
            continue;
        }
        if (text[at] == '#') {
            while (!atLineEnd(at)) {
                ++at;
            }
            skipLineEnd();
            continue;
        }
        CsvRecord record;
        record.line = line;
        while (true) {
            CsvCell cell;
            if (at < text.size() && text[at] == '"') {
                cell.quoted = true;
                // Kept because line moves on inside the cell, while the error should point at the
                // opening quote.
                int opened = line;
                ++at;
                while (true) {
                    if (at >= text.size()) {
                        throw TableError(file, opened, "a quoted cell is never closed");
                    }
                    char c = text[at];
                    if (c == '"') {
                        // A doubled quote is one quote of text: "a""b" reads as a"b.
                        if (at + 1 < text.size() && text[at + 1] == '"') {
                            cell.text += '"';
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    if (c == '\n') {
                        ++line;
                    }
                    cell.text += c;
                    ++at;
                }
                if (!atLineEnd(at) && text[at] != ',') {
                    throw TableError(file, line, "text after the closing quote of a cell");
                }
            } else {
                while (!atLineEnd(at) && text[at] != ',') {
                    if (text[at] == '"') {
                        throw TableError(file, line,
                                         "a quote inside an unquoted cell (enclose the cell in "
                                         "quotes and write the quote twice)");
                    }
                    cell.text += text[at];
                    ++at;
                }
            }
            record.cells.push_back(std::move(cell));
            // A comma promises another cell even at the line end, so 'a,' gives two cells, the
            // second empty and unquoted.
            if (at < text.size() && text[at] == ',') {
                ++at;
                continue;
            }
            break;
        }
        skipLineEnd();
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace diceboard::tablec
