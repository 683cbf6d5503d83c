// Texts built in fixed-length, blank-filled buffers, as the legends and
// dialog texts of the post-processing programs are: the buffer's size is its
// length, and its "last character" is the last one that is not a blank.
#pragma once

#include <string>
#include <vector>

namespace post {

// A blank-filled buffer of LENGTH characters.
inline std::string textBuffer(std::size_t length) {
    return std::string(length, ' ');
}

// TEXT after the last character of BUFFER plus N blanks; what does not fit is
// cut off.
void APPEND_TEXT(std::string& buffer, int n, const std::string& text);
// VALUE in its shortest form (no blanks) after the last character plus N blanks.
void APPEND_INT(std::string& buffer, int n, long long value);
// VALUE with D decimals in its shortest form after the last character plus N
// blanks; a bare leading "." is written "0." and "-." is written "-0.".
void APPEND_REAL(std::string& buffer, int n, double value, int d);

// VALUE with D decimals, without leading blanks (the form APPEND_REAL appends).
std::string realText(double value, int d);
// VALUE with D decimals right-aligned in WIDTH characters; a value too wide
// for the field is WIDTH asterisks.
std::string realField(double value, int width, int d);
// VALUE right-aligned in WIDTH characters; asterisks when too wide.
std::string intField(long long value, int width);

// The text row that centres TEXT on a line of COLUMNS characters:
// (COLUMNS - n) / 2 blanks (n = the length without trailing blanks, integer
// division), the text and blanks up to the last column; cut at COLUMNS.
std::string centeredRow(const std::string& text, int columns = 80);

// TEXT (without trailing blanks) as the rows of a text window COLUMNS wide:
// each row as long as fits, broken after the last blank that fits, or within
// a word that is longer than a row (a path); the rows after the first begin
// with the first row's leading blanks. An empty TEXT is one empty row.
std::vector<std::string> wrappedRows(const std::string& text, int columns = 80);

}  // namespace post
