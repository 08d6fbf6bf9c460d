/*
 * Builds an XLSX workbook in a temporary file and moves it over the target on commit, so the
 * target is never seen half written. Cells arrive through the write methods, which validate them
 * and pass them to put(). In memory mode put() keeps them all until the end; in streaming mode it
 * compresses each row once a later row begins, so rows must come in ascending order. writeArchive
 * then finishes every sheet and packs the parts into the zip. Commit or abandon closes the object,
 * and later calls that add content throw. Rows and columns count from 0 throughout.
 */
#include "platform/sheet/xlsxfile.h"

#include "platform/error.h"
#include "platform/i18n/systemerrors.h"
#include "platform/sheet/xlsxtext.h"
#include "platform/sheet/zipwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

namespace veska::sheet {

namespace {

using xml::appendInteger;
using xml::appendNumber;
using xml::appendText;
using xml::attributeText;
using xml::columnName;

constexpr int kGeneral = StyleSheet::kGeneral;

// A spreadsheet counts a column's width in characters of the default font
// (Calibri 11, digits 7 pixels wide) and stores it with 5 pixels of cell
// padding added, in 1/256ths of a digit. A width under one character is
// scaled against the padded digit.
double storedWidth(double width) {
    // The usual width of 8.43 gives round(59.01) + 5 = 64 pixels; 64 / 7 * 256 is 2340.57, cut to
    // 2340, and stored as 9.140625. A width of 0.5 gives round(0.5 * 12) = 6 pixels and is stored
    // as 219 / 256, about 0.855.
    constexpr double digit = 7;
    constexpr double padding = 5;
    const double pixels =
        width < 1 ? std::round(width * (digit + padding)) : std::round(width * digit) + padding;
    return std::trunc(pixels / digit * 256) / 256;
}

QString cellName(int row, int column) {
    return cellReference(row, column);
}

// Turns zero-based bounds into the notation used in the XML: rows 0 to 9 of columns 0 to 2 give
// "A1:C10", and a range of one cell gives just "B2".
std::string rangeText(const CellRange& r) {
    std::string out = columnName(r.firstColumn) + std::to_string(r.firstRow + 1);
    if (r.lastRow != r.firstRow || r.lastColumn != r.firstColumn)
        out += ":" + columnName(r.lastColumn) + std::to_string(r.lastRow + 1);
    return out;
}

// Zero-based limits, so the last valid row is kMaxRows - 1. The message adds 1 to show the numbers
// the user sees in a spreadsheet.
void checkCell(int row, int column) {
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        throw Error(QStringLiteral("A célula (linha %1, coluna %2) está fora da planilha, que "
                                   "comporta %3 linhas e %4 colunas.")
                        .arg(row + 1)
                        .arg(column + 1)
                        .arg(kMaxRows)
                        .arg(kMaxColumns));
}

// Without xml:space="preserve" a reader may drop blanks at either end of a text. The empty check
// comes first because front() and back() need at least one character.
bool needsPreservedSpace(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

// Day serial of a spreadsheet: days since 1899-12-30, with the fraction of
// the day. Spreadsheets count a 29th of February 1900 that never was, so
// January and February 1900 sit one day lower.
double daySerial(const QDateTime& value) {
    qint64 days = QDate(1899, 12, 30).daysTo(value.date());
    // 01/01/1900 is 2 days after the base date and becomes serial 1; 28/02/1900 is 60 days after
    // and becomes 59. From 01/03/1900, day 61, the count stands as it is, and 60 is left for the
    // day that never was.
    if (days < 61)
        --days;
    const QTime t = value.time().isValid() ? value.time() : QTime(0, 0);
    // The divisor is the number of milliseconds in a day, so noon adds 0.5: 05/03/2024 12:00
    // becomes 45356.5.
    return static_cast<double>(days) + t.msecsSinceStartOfDay() / 86400000.0;
}

constexpr char kXmlDeclaration[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kMainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRelationshipsNamespace[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A name nobody else uses in `folder`, created empty with the permissions a
// new file of the user gets (the umask applies), so the finished workbook
// is readable as any file the user saves.
QString createTemporaryFile(const QString& folder, const QString& baseName) {
    // The random part is eight hexadecimal digits, as in ".~rel.xlsx.0a1b2c3d.tmp". O_EXCL makes
    // open fail if the name exists, so another program's file is never taken over; only that case
    // is worth a new name, and any other error ends the search at once. The caller must remove or
    // rename the file.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QString name = QDir(folder).filePath(
            QStringLiteral(".~%1.%2.tmp")
                .arg(baseName)
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            throw Error(QStringLiteral("Não foi possível criar um arquivo na pasta %1: %2")
                            .arg(QDir::toNativeSeparators(folder),
                                 i18n::systemErrorText(errno, i18n::Language::Portuguese)));
    }
    throw Error(QStringLiteral("Não foi possível criar um arquivo temporário na pasta %1")
                    .arg(QDir::toNativeSeparators(folder)));
}

// Moves `from` over `to` in one step. Across file systems the file is first
// copied beside `to`, so `to` is still replaced in one step.
void moveOver(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return;
    // Kept at once, because the calls that build the message below may change errno.
    const int error = errno;
    if (error != EXDEV)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(QDir::toNativeSeparators(to),
                             i18n::systemErrorText(error, i18n::Language::Portuguese)));
    const QFileInfo target(to);
    // The copy lies in the target's own folder, hence normally on its file system, which lets the
    // second rename succeed where the first gave EXDEV.
    const QString beside = createTemporaryFile(target.absolutePath(), target.fileName());
    QFile source(from);
    QFile copy(beside);
    bool copied = source.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly);
    while (copied && !source.atEnd()) {
        // Copies in blocks of 1 MiB, so a large workbook is not loaded whole. An empty block
        // before the end of the source means that reading failed, and stops the loop.
        const QByteArray block = source.read(1 << 20);
        copied = !block.isEmpty() && copy.write(block) == block.size();
    }
    // Flushing before the rename brings out write errors, such as a full disk, while the old
    // target is still untouched.
    copied = copied && copy.flush();
    copy.close();
    if (!copied ||
        ::rename(QFile::encodeName(beside).constData(), QFile::encodeName(to).constData()) != 0) {
        const QString reason = copy.errorString();
        QFile::remove(beside);
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(QDir::toNativeSeparators(to), reason));
    }
    // The rename consumed only the copy, so the original is removed here; after a direct rename it
    // no longer exists under its old name.
    QFile::remove(from);
}

} // namespace

// A cell's value, as it goes into the sheet's XML.
struct XlsxFile::Cell {
    bool isEmpty = false; // an empty text: no cell at all
    int style = kGeneral;
    bool isText = false;
    bool isFormula = false;
    double number = 0; // the value, also a formula's
    std::string text;  // UTF-8: the text, or the formula
};

// Collects one worksheet and writes its XML. In memory mode cells fills up and stream stays null
// until finish(). In streaming mode stream is created by the first cell written, and only the row
// being filled is held. A non-null stream therefore means that the head of the XML is out and that
// widths, frozen panes and page setup can no longer change.
struct XlsxFile::Sheet {
    QString name;
    // Keyed by zero-based column, in the units callers use; start() converts them. A width of 0
    // hides the column.
    std::map<int, double> widths;
    int frozenRows = 0, frozenColumns = 0;
    bool landscapeFitToWidth = false;
    // What follows the rows, ready as XML.
    std::string autoFilter, merges, conditionalFormats, hyperlinks;
    // Kept besides the ready XML in autoFilter because writeArchive also needs the bounds for the
    // defined name.
    std::optional<CellRange> filterRange;
    int conditionalPriority = 0;
    // In-memory mode: every cell, by row and column.
    std::map<int, std::map<int, Cell>> cells;
    // Streaming mode: the rows written so far, compressed, and the row being
    // filled.
    std::unique_ptr<DeflateStream> stream;
    // Below every valid row, so the first cell written always opens a new row.
    int currentRow = -1;
    std::map<int, Cell> row;
    // Reused for each row, so its memory need not be allocated again every time.
    std::string buffer;
    std::vector<std::string> columnNames;

    // Caches column names, since each cell written needs one. Asking first for column 2 fills in
    // A, B and C; later requests up to there are plain lookups. The reference is valid only until
    // a call for a higher column resizes the vector.
    const std::string& column(int c) {
        if (static_cast<std::size_t>(c) >= columnNames.size()) {
            const std::size_t from = columnNames.size();
            columnNames.resize(static_cast<std::size_t>(c) + 1);
            for (std::size_t k = from; k < columnNames.size(); ++k)
                columnNames[k] = columnName(static_cast<int>(k));
        }
        return columnNames[static_cast<std::size_t>(c)];
    }

    // Starts the sheet's XML; the widths go in here, before the rows.
    void start(bool selected) {
        stream = std::make_unique<DeflateStream>(DeflateStream::Target::TemporaryFile);
        std::string head = kXmlDeclaration;
        head += "<worksheet xmlns=\"";
        head += kMainNamespace;
        head += "\" xmlns:r=\"";
        head += kRelationshipsNamespace;
        head += "\">";
        // The elements from here on follow the order the worksheet format prescribes: sheetPr,
        // sheetViews, sheetFormatPr, cols, sheetData.
        if (landscapeFitToWidth)
            head += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
        head += "<sheetViews><sheetView workbookViewId=\"0\"";
        if (selected)
            head += " tabSelected=\"1\"";
        if (frozenRows > 0 || frozenColumns > 0) {
            // The active pane is the one that scrolls. Freezing one row and no column gives ySplit
            // 1, topLeftCell "A2" and the pane bottomLeft; freezing both ways gives bottomRight.
            const char* pane = frozenRows > 0 && frozenColumns > 0 ? "bottomRight"
                               : frozenRows > 0                    ? "bottomLeft"
                                                                   : "topRight";
            head += "><pane";
            if (frozenColumns > 0) {
                head += " xSplit=\"";
                appendInteger(head, frozenColumns);
                head += "\"";
            }
            if (frozenRows > 0) {
                head += " ySplit=\"";
                appendInteger(head, frozenRows);
                head += "\"";
            }
            head += " topLeftCell=\"" + columnName(frozenColumns) + std::to_string(frozenRows + 1) +
                    "\" activePane=\"" + pane + "\" state=\"frozen\"/><selection pane=\"" + pane +
                    "\"/></sheetView>";
        } else {
            head += "/>";
        }
        head += "</sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
        if (!widths.empty()) {
            head += "<cols>";
            // Columns are numbered from 1 here, and each changed column gets an entry of its own
            // with equal min and max. The map keeps them in ascending order.
            for (const auto& [c, width] : widths) {
                head += "<col min=\"";
                appendInteger(head, c + 1);
                head += "\" max=\"";
                appendInteger(head, c + 1);
                head += "\" width=\"";
                appendNumber(head, width > 0 ? storedWidth(width) : 0);
                head +=
                    width > 0 ? "\" customWidth=\"1\"/>" : "\" hidden=\"1\" customWidth=\"1\"/>";
            }
            head += "</cols>";
        }
        head += "<sheetData>";
        stream->write(head);
    }

    // Writes one complete row element. An empty row is left out altogether, which also covers the
    // first call in streaming mode, where r is still -1.
    void writeRow(int r, const std::map<int, Cell>& rowCells) {
        if (rowCells.empty())
            return;
        buffer.clear();
        buffer += "<row r=\"";
        appendInteger(buffer, r + 1);
        buffer += "\">";
        for (const auto& [c, cell] : rowCells) {
            // The quote opened here is closed by whichever piece comes next: the style, the text
            // type or the plain end of the tag. A change to one of these pieces must keep that up.
            // Row 2, column 1 gives the reference B3.
            buffer += "<c r=\"";
            buffer += column(c);
            appendInteger(buffer, r + 1);
            if (cell.style != kGeneral) {
                buffer += "\" s=\"";
                appendInteger(buffer, cell.style);
            }
            // Texts are stored inside the cell as inline strings, so no table of shared strings
            // has to be gathered, which would not fit writing rows as they come.
            if (cell.isText) {
                buffer += needsPreservedSpace(cell.text)
                              ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                              : "\" t=\"inlineStr\"><is><t>";
                appendText(buffer, cell.text);
                buffer += "</t></is></c>";
            } else {
                buffer += "\">";
                // A formula cell carries both the formula and the caller's value; the value is
                // what a program that does not calculate can show.
                if (cell.isFormula) {
                    buffer += "<f>";
                    appendText(buffer, cell.text);
                    buffer += "</f>";
                }
                buffer += "<v>";
                appendNumber(buffer, cell.number);
                buffer += "</v></c>";
            }
        }
        buffer += "</row>";
        stream->write(buffer);
    }

    // Must run once per sheet, since it closes the XML and ends the stream. Exactly one of the two
    // row sources holds data: cells in memory mode, row in streaming mode.
    void finish(bool selected) {
        // No stream yet means memory mode, or a streamed sheet that never got a cell. Such a sheet
        // still needs its head to be a valid part.
        if (!stream)
            start(selected);
        for (const auto& [r, rowCells] : cells)
            writeRow(r, rowCells);
        cells.clear();
        writeRow(currentRow, row);
        row.clear();
        // The order of the blocks below is the format's too: filter, merges, conditional formats,
        // hyperlinks, margins, page setup. Callers may set them in any order because each is kept
        // in its own string until now.
        stream->write("</sheetData>");
        stream->write(autoFilter);
        if (!merges.empty())
            stream->write("<mergeCells>" + merges + "</mergeCells>");
        stream->write(conditionalFormats);
        if (!hyperlinks.empty())
            stream->write("<hyperlinks>" + hyperlinks + "</hyperlinks>");
        stream->write("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" "
                      "bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>");
        if (landscapeFitToWidth)
            stream->write("<pageSetup orientation=\"landscape\" fitToWidth=\"1\" "
                          "fitToHeight=\"0\"/>");
        stream->write("</worksheet>");
        stream->finish();
    }
};

void checkSheetName(const QString& name) {
    if (name.isEmpty())
        throw Error(QStringLiteral("O nome da planilha não pode ficar vazio."));
    // The size counts UTF-16 units, so a character outside the basic plane, such as an emoji,
    // takes two of the 31.
    if (name.size() > 31)
        throw Error(QStringLiteral("O nome da planilha \"%1\" passa de 31 caracteres.").arg(name));
    for (QChar c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            throw Error(QStringLiteral("O nome da planilha \"%1\" não pode conter o caractere %2.")
                            .arg(name, c));
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        throw Error(QStringLiteral("O nome da planilha \"%1\" não pode começar nem terminar com "
                                   "apóstrofo.")
                        .arg(name));
}

// With fixed set, row 0 and column 0 give "$A$1" instead of "A1"; the defined name of a filter
// needs that form.
QString cellReference(int row, int column, bool fixed) {
    const QString letters = QString::fromLatin1(columnName(column));
    const QString number = QString::number(row + 1);
    return fixed ? QLatin1Char('$') + letters + QLatin1Char('$') + number : letters + number;
}

bool isSpreadsheetDate(const QDateTime& value) {
    // These bounds keep daySerial at 1 or above and the year at four digits.
    return value.isValid() && value.date() >= QDate(1900, 1, 1) &&
           value.date() <= QDate(9999, 12, 31);
}

// The temporary file goes into the folder of nearPath, so that commit to a path there is a rename
// within one file system. An empty nearPath uses the system's temporary folder, and commit may
// then have to copy.
XlsxFile::XlsxFile(const QString& nearPath, Mode mode) : mode_(mode) {
    const QFileInfo near(nearPath);
    const QString folder = nearPath.isEmpty() ? QDir::tempPath() : near.absolutePath();
    temporaryPath_ = createTemporaryFile(folder, nearPath.isEmpty() ? QStringLiteral("planilha")
                                                                    : near.fileName());
    open_ = true;
}

XlsxFile::~XlsxFile() {
    abandon();
}

int XlsxFile::addSheet(const QString& name) {
    if (!open_)
        throw Error(QStringLiteral("A planilha já foi gravada ou descartada."));
    checkSheetName(name);
    // Names that differ only in case count as the same sheet. The index returned below is
    // zero-based and is what the other methods expect.
    for (const auto& existing : sheets_)
        if (existing->name.compare(name, Qt::CaseInsensitive) == 0)
            throw Error(QStringLiteral("Já existe uma planilha chamada \"%1\".").arg(name));
    auto sheet = std::make_unique<Sheet>();
    sheet->name = name;
    sheets_.push_back(std::move(sheet));
    return static_cast<int>(sheets_.size()) - 1;
}

// The methods that change or fill a sheet get it from here, so a call after commit or abandon, or
// with a wrong index, throws before it changes anything.
XlsxFile::Sheet& XlsxFile::sheet(int index) const {
    if (!open_)
        throw Error(QStringLiteral("A planilha já foi gravada ou descartada."));
    if (index < 0 || index >= static_cast<int>(sheets_.size()))
        throw Error(QStringLiteral("A pasta de trabalho não tem a planilha %1.").arg(index));
    return *sheets_[static_cast<size_t>(index)];
}

// Stores a checked cell. In memory mode, cells may come in any order and a second write replaces
// the first. In streaming mode that holds only within the current row: after a cell in row 5,
// another in row 5 is fine, row 7 closes row 5, and row 4 throws because its place in the XML has
// passed.
void XlsxFile::put(int index, int row, int column, Cell&& cell) {
    Sheet& s = sheet(index);
    if (mode_ == Mode::InMemory) {
        // An empty text removes what an earlier write left in the cell. Using find instead of the
        // index operator avoids creating an empty row just to erase from it.
        if (cell.isEmpty) {
            const auto r = s.cells.find(row);
            if (r != s.cells.end())
                r->second.erase(column);
        } else {
            s.cells[row][column] = std::move(cell);
        }
        return;
    }
    if (row < s.currentRow)
        throw Error(QStringLiteral("A linha %1 da planilha \"%2\" já foi gravada; a célula %3 "
                                   "não pode mais ser escrita.")
                        .arg(row + 1)
                        .arg(s.name, cellName(row, column)));
    // The first cell fixes the head of the sheet, including widths and panes. Only the first sheet
    // is marked as selected, matching the finish() call in writeArchive.
    if (!s.stream)
        s.start(index == 0);
    if (row > s.currentRow) {
        // Writes out the row that is now complete before the new one starts. An empty cell
        // advances the row as well, so it also closes the rows before it.
        s.writeRow(s.currentRow, s.row);
        s.row.clear();
        s.currentRow = row;
    }
    if (cell.isEmpty)
        s.row.erase(column);
    else
        s.row[column] = std::move(cell);
}

int XlsxFile::addFormat(const CellFormat& format) {
    if (!open_)
        throw Error(QStringLiteral("A planilha já foi gravada ou descartada."));
    return styles_.cellFormat(format);
}

// Lets -1 through as "no format given"; the callers turn it into a default style. Anything else
// must be an index handed out by the style sheet.
int XlsxFile::checkedFormat(int format) const {
    if (format < -1 || format >= styles_.cellFormatCount())
        throw Error(QStringLiteral("O formato de célula %1 não existe.").arg(format));
    return format;
}

void XlsxFile::writeString(int index, int row, int column, const QString& text, int format) {
    // Called only for its checks, so that a closed file or a wrong sheet is reported before any
    // problem with the cell.
    sheet(index);
    checkCell(row, column);
    if (text.size() > kMaxCellText)
        throw Error(QStringLiteral("O texto da célula %1 tem %2 caracteres; uma célula comporta "
                                   "no máximo %3.")
                        .arg(cellName(row, column))
                        .arg(text.size())
                        .arg(kMaxCellText));
    Cell cell;
    cell.isEmpty = text.isEmpty();
    cell.isText = true;
    // A format of -1 falls back to the general style here, as it does in numberCell.
    cell.style = std::max(kGeneral, checkedFormat(format));
    cell.text = text.toStdString();
    put(index, row, column, std::move(cell));
}

// Shared by numbers and formulas: checks everything and builds the cell without storing it, so
// writeFormula can still refuse the formula with the sheet unchanged.
XlsxFile::Cell XlsxFile::numberCell(int index, int row, int column, double value,
                                    int format) const {
    sheet(index);
    checkCell(row, column);
    // XML numbers in a cell have no form for infinity or NaN.
    if (!std::isfinite(value))
        throw Error(QStringLiteral("A célula %1 não comporta o valor %2.")
                        .arg(cellName(row, column))
                        .arg(value));
    Cell cell;
    cell.style = std::max(kGeneral, checkedFormat(format));
    cell.number = value;
    return cell;
}

void XlsxFile::writeNumber(int index, int row, int column, double value, int format) {
    put(index, row, column, numberCell(index, row, column, value, format));
}

void XlsxFile::writeFormula(int index, int row, int column, const QString& formula, double value,
                            int format) {
    Cell cell = numberCell(index, row, column, value, format);
    // The file stores formulas without the leading equals sign, so "=A1+B1" and "A1+B1" give the
    // same cell. The length is measured without it.
    const QString text = formula.startsWith(u'=') ? formula.mid(1) : formula;
    if (text.trimmed().isEmpty() || text.size() > 8192)
        throw Error(QStringLiteral("A fórmula da célula %1 deve ter de 1 a 8192 caracteres.")
                        .arg(cellName(row, column)));
    cell.isFormula = true;
    cell.text = text.toStdString();
    put(index, row, column, std::move(cell));
    // Makes writeArchive ask for a full recalculation on load, so the values given by callers
    // serve only until then.
    hasFormulas_ = true;
}

void XlsxFile::writeDateTime(int index, int row, int column, const QDateTime& value, int format) {
    sheet(index);
    checkCell(row, column);
    if (!isSpreadsheetDate(value))
        throw Error(QStringLiteral("A data da célula %1 está fora do que uma planilha comporta "
                                   "(de 01/01/1900 a 31/12/9999).")
                        .arg(cellName(row, column)));
    const bool withTime = value.time().isValid() && value.time() != QTime(0, 0);
    Cell cell;
    // A cell holding a date is only a number, and its style is what makes it read as a date. With
    // a negative format the style follows the time of day: midnight or no valid time gives kDate,
    // anything else kDateTime. A format passed by the caller should therefore be a date format.
    cell.style = format >= 0 ? checkedFormat(format)
                 : withTime  ? StyleSheet::kDateTime
                             : StyleSheet::kDate;
    cell.number = daySerial(value);
    put(index, row, column, std::move(cell));
}

void XlsxFile::setColumnWidth(int index, int column, double width) {
    Sheet& s = sheet(index);
    checkCell(0, column);
    if (!std::isfinite(width) || width < 0 || width > 255)
        throw Error(
            QStringLiteral("A largura da coluna %1 deve ficar entre 0 e 255.").arg(column + 1));
    // Widths stand before the rows in the XML. In memory mode the stream does not exist until
    // commit, so the width can be set at any time before it.
    if (s.stream)
        throw Error(QStringLiteral("A largura da coluna %1 da planilha \"%2\" deve ser definida "
                                   "antes da primeira linha.")
                        .arg(column + 1)
                        .arg(s.name));
    s.widths[column] = width;
}

void XlsxFile::setHyperlink(int index, int row, int column, const QString& location,
                            const QString& tip) {
    Sheet& s = sheet(index);
    checkCell(row, column);
    if (location.trimmed().isEmpty() || location.size() > 255)
        throw Error(QStringLiteral("O destino do link da célula %1 deve ter de 1 a 255 "
                                   "caracteres.")
                        .arg(cellName(row, column)));
    // The location attribute points to a place inside the workbook, such as another sheet's cell,
    // and so needs no relationship entry in the package. A tip beyond 255 characters is cut rather
    // than refused.
    s.hyperlinks += "<hyperlink ref=\"" + cellName(row, column).toStdString() + "\" location=\"" +
                    attributeText(location) + "\"";
    if (!tip.isEmpty())
        s.hyperlinks += " tooltip=\"" + attributeText(tip.left(255)) + "\"";
    s.hyperlinks += "/>";
}

void XlsxFile::freezePanes(int index, int rows, int columns) {
    Sheet& s = sheet(index);
    // Negative counts are raised to 0 for this check so that they reach their own message below.
    // The check itself makes sure a cell remains beyond the frozen part, since start() names it as
    // the pane's top left cell.
    checkCell(std::max(rows, 0), std::max(columns, 0));
    if (rows < 0 || columns < 0)
        throw Error(QStringLiteral("As linhas e colunas fixas não podem ser negativas."));
    if (s.stream)
        throw Error(QStringLiteral("As linhas e colunas fixas da planilha \"%1\" devem ser "
                                   "definidas antes da primeira linha.")
                        .arg(s.name));
    s.frozenRows = rows;
    s.frozenColumns = columns;
}

void XlsxFile::printLandscapeToWidth(int index) {
    Sheet& s = sheet(index);
    if (s.stream)
        throw Error(QStringLiteral("A impressão da planilha \"%1\" deve ser definida antes da "
                                   "primeira linha.")
                        .arg(s.name));
    s.landscapeFitToWidth = true;
}

namespace {

void checkRange(const CellRange& r) {
    checkCell(r.firstRow, r.firstColumn);
    checkCell(r.lastRow, r.lastColumn);
    // Both corners are already known to lie inside the sheet, so the message can name them. A
    // range of a single cell is accepted.
    if (r.lastRow < r.firstRow || r.lastColumn < r.firstColumn)
        throw Error(QStringLiteral("O intervalo %1 está invertido.")
                        .arg(QString::fromStdString(rangeText(r))));
}

} // namespace

void XlsxFile::setAutoFilter(int index, const CellRange& range) {
    Sheet& s = sheet(index);
    checkRange(range);
    // A sheet has one filter, so a second call replaces the first, whereas merges, links and
    // conditional formats add up.
    s.autoFilter = "<autoFilter ref=\"" + rangeText(range) + "\"/>";
    s.filterRange = range;
}

void XlsxFile::addConditionalFormat(int index, const CellRange& range, const QString& formula,
                                    const CellFormat& look) {
    Sheet& s = sheet(index);
    checkRange(range);
    const QString text = formula.startsWith(u'=') ? formula.mid(1) : formula;
    if (text.trimmed().isEmpty())
        throw Error(QStringLiteral("A condição do formato do intervalo %1 está vazia.")
                        .arg(QString::fromStdString(rangeText(range))));
    // The look goes into the style sheet's list of differential formats, separate from the cell
    // formats, and the rule refers to it by index. Priorities count up from 1 within the sheet,
    // and a lower number wins, so rules added first take precedence.
    s.conditionalFormats += "<conditionalFormatting sqref=\"" + rangeText(range) +
                            "\"><cfRule type=\"expression\" dxfId=\"" +
                            std::to_string(styles_.differentialFormat(look)) + "\" priority=\"" +
                            std::to_string(++s.conditionalPriority) + "\"><formula>";
    appendText(s.conditionalFormats, text.toStdString());
    s.conditionalFormats += "</formula></cfRule></conditionalFormatting>";
}

void XlsxFile::mergeCells(int index, const CellRange& range) {
    Sheet& s = sheet(index);
    checkRange(range);
    s.merges += "<mergeCell ref=\"" + rangeText(range) + "\"/>";
}

// Runs at most once, from commit, because finish() ends each sheet's stream. It leaves a complete
// package at temporaryPath_; on any error it throws and leaves the cleanup to commit.
void XlsxFile::writeArchive() {
    // A workbook always has a sheet.
    if (sheets_.empty())
        addSheet(QStringLiteral("Planilha1"));
    // Each sheet's stream must be complete before it can be added to the zip below.
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        sheets_[i]->finish(i == 0);

    std::FILE* out = std::fopen(QFile::encodeName(temporaryPath_).constData(), "wb");
    if (!out)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(QDir::toNativeSeparators(temporaryPath_),
                             i18n::systemErrorText(errno, i18n::Language::Portuguese)));
    try {
        ZipWriter zip(out);
        std::string types = kXmlDeclaration;
        types += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                 "<Default Extension=\"rels\" "
                 "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                 "<Override PartName=\"/xl/workbook.xml\" "
                 "ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                 "<Override PartName=\"/xl/styles.xml\" "
                 "ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
        std::string sheetList;
        // A filter's range is also named, as spreadsheets expect.
        std::string definedNames;
        for (std::size_t i = 0; i < sheets_.size(); ++i) {
            const Sheet& sheet = *sheets_[i];
            if (!sheet.filterRange)
                continue;
            const CellRange& r = *sheet.filterRange;
            QString quoted = sheet.name;
            // Inside a quoted sheet name an apostrophe is doubled: a filter on Jan'24 gives
            // 'Jan''24'!$A$1:$C$10.
            quoted.replace(u'\'', QLatin1String("''"));
            // localSheetId is the sheet's zero-based position, unlike sheetId below, which counts
            // from 1.
            definedNames += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" +
                            std::to_string(i) + "\" hidden=\"1\">";
            appendText(definedNames,
                       (QLatin1Char('\'') + quoted + QLatin1String("'!") +
                        cellReference(r.firstRow, r.firstColumn, true) + QLatin1Char(':') +
                        cellReference(r.lastRow, r.lastColumn, true))
                           .toStdString());
            definedNames += "</definedName>";
        }
        if (!definedNames.empty())
            definedNames = "<definedNames>" + definedNames + "</definedNames>";
        std::string relationships = kXmlDeclaration;
        relationships += "<Relationships "
                         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        for (std::size_t i = 1; i <= sheets_.size(); ++i) {
            // The same number ties four things together: the part's file name, its content type,
            // the sheetId and the relationship id. Changing one of them alone breaks the link from
            // the workbook to its sheet.
            const std::string n = std::to_string(i);
            types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                     ".xml\" ContentType=\"application/"
                     "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
            sheetList += "<sheet name=\"" + attributeText(sheets_[i - 1]->name) + "\" sheetId=\"" +
                         n + "\" r:id=\"rId" + n + "\"/>";
            relationships += "<Relationship Id=\"rId" + n +
                             "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                             "relationships/worksheet\" Target=\"worksheets/sheet" +
                             n + ".xml\"/>";
        }
        types += "</Types>";
        // The styles take the first id after the sheets: with two sheets these are rId1 and rId2,
        // and the styles rId3.
        relationships += "<Relationship Id=\"rId" + std::to_string(sheets_.size() + 1) +
                         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                         "relationships/styles\" Target=\"styles.xml\"/></Relationships>";

        zip.addEntry("[Content_Types].xml", types);
        zip.addEntry("_rels/.rels",
                     std::string(kXmlDeclaration) +
                         "<Relationships "
                         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId1\" "
                         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                         "relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                         "</Relationships>");
        zip.addEntry("xl/workbook.xml",
                     std::string(kXmlDeclaration) + "<workbook xmlns=\"" + kMainNamespace +
                         "\" xmlns:r=\"" + kRelationshipsNamespace +
                         "\"><bookViews><workbookView activeTab=\"0\"/>"
                         "</bookViews><sheets>" +
                         sheetList + "</sheets>" + definedNames +
                         (hasFormulas_ ? "<calcPr calcId=\"0\" fullCalcOnLoad=\"1\"/>" : "") +
                         "</workbook>");
        zip.addEntry("xl/_rels/workbook.xml.rels", relationships);
        zip.addEntry("xl/styles.xml", styles_.xml());
        // The part names must match the ones declared in types and relationships above, hence i +
        // 1.
        for (std::size_t i = 0; i < sheets_.size(); ++i)
            zip.addEntry("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                         *sheets_[i]->stream);
        zip.finish();
    } catch (...) {
        // By now the ZipWriter has been destroyed by the unwinding, so the file it wrote to can be
        // closed.
        std::fclose(out);
        throw;
    }
    // Buffered data may only reach the disk here, so a failed close means an incomplete workbook
    // and must stop commit from moving it over the target.
    const bool closed = std::fclose(out) == 0;
    if (!closed)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(QDir::toNativeSeparators(temporaryPath_),
                             i18n::systemErrorText(errno, i18n::Language::Portuguese)));
}

void XlsxFile::commit(const QString& path) {
    if (!open_)
        throw Error(QStringLiteral("A planilha já foi gravada ou descartada."));
    // The workbook is renamed over its target: never over a device or a pipe.
    if (const QFileInfo target(path); target.exists() && !target.isFile()) {
        // A refused target ends the object just like a failed write: the collected sheets are gone
        // and a new XlsxFile is needed to try another name.
        abandon();
        throw Error(QStringLiteral("\"%1\" não é um arquivo comum (é uma pasta, um dispositivo "
                                   "ou um pipe); escolha outro nome de arquivo")
                        .arg(QDir::toNativeSeparators(path)));
    }
    try {
        // The archive is complete and closed before the target is touched, so an error while
        // writing leaves an existing file as it was.
        writeArchive();
        moveOver(temporaryPath_, path);
    } catch (...) {
        abandon();
        throw;
    }
    open_ = false;
    sheets_.clear();
    // The temporary file now bears the target's name or has been removed. With the path cleared,
    // the destructor has nothing left to delete.
    temporaryPath_.clear();
}

// Can run repeatedly: after commit or an earlier call the path is empty and no file is removed.
// The destructor relies on this, since it calls abandon in every case.
void XlsxFile::abandon() {
    open_ = false;
    sheets_.clear();
    if (!temporaryPath_.isEmpty()) {
        QFile::remove(temporaryPath_);
        temporaryPath_.clear();
    }
}

} // namespace veska::sheet
