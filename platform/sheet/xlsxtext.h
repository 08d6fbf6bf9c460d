#pragma once
// How values are spelled inside the workbook's XML parts: element text and
// attribute values escaped, numbers in their shortest exact form, column
// letters. Shared by the parts the writer makes; not for other callers.
#include <QString>

#include <string>

namespace veska::sheet::xml {

// "A", "B", ... "Z", "AA", ... for a zero-based column.
std::string columnName(int column);

// The shortest text that reads back as the same double.
void appendNumber(std::string& out, double value);
void appendInteger(std::string& out, long long value);

// Text as element content. Characters XML cannot carry are written as the
// spreadsheet's own _xHHHH_ escapes, and an underscore that would read as
// the start of such an escape is escaped itself, so every text reads back
// exactly as it was written.
void appendText(std::string& out, const std::string& text);

// Text as an attribute value between double quotes.
std::string attributeText(const QString& value);

// An ARGB colour as the style part writes it ("FF1F4E79").
std::string argb(const QColor& colour);

} // namespace veska::sheet::xml
