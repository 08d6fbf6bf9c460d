#include "platform/sheet/xlsxfile.h"

#include "platform/error.h"
#include "platform/i18n/systemerrors.h"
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
#include <string>
#include <unistd.h>

namespace veska::sheet {

namespace {

// The cell formats of the style sheet below, by position.
enum Style { kGeneral = 0, kDate = 1, kDateTime = 2 };

// A spreadsheet counts a column's width in characters of the default font
// (Calibri 11, digits 7 pixels wide) and stores it with 5 pixels of cell
// padding added, in 1/256ths of a digit. A width under one character is
// scaled against the padded digit.
double storedWidth(double width) {
    constexpr double digit = 7;
    constexpr double padding = 5;
    const double pixels =
        width < 1 ? std::round(width * (digit + padding)) : std::round(width * digit) + padding;
    return std::trunc(pixels / digit * 256) / 256;
}

// "A", "B", ... "Z", "AA", ... for a zero-based column.
std::string columnName(int column) {
    std::string name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

QString cellName(int row, int column) {
    return QString::fromLatin1(columnName(column)) + QString::number(row + 1);
}

void checkCell(int row, int column) {
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        throw Error(QStringLiteral("A célula (linha %1, coluna %2) está fora da planilha, que "
                                   "comporta %3 linhas e %4 colunas.")
                        .arg(row + 1)
                        .arg(column + 1)
                        .arg(kMaxRows)
                        .arg(kMaxColumns));
}

void appendNumber(std::string& out, double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

void appendInteger(std::string& out, long long value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

// Text as XML element content. Characters XML cannot carry (controls other
// than tab and line feed, and the carriage return, which XML readers turn
// into a line feed) are written as the spreadsheet's own _xHHHH_ escapes,
// and an underscore that would read as the start of such an escape is
// escaped itself, so every text reads back exactly as it was written.
void appendText(std::string& out, const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const auto escapeLike = [&](std::size_t i) {
        if (i + 6 >= text.size() || text[i + 1] != 'x' || text[i + 6] != '_')
            return false;
        for (std::size_t k = i + 2; k < i + 6; ++k)
            if (!std::isxdigit(static_cast<unsigned char>(text[k])))
                return false;
        return true;
    };
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char* replacement = nullptr;
        char code[8];
        switch (c) {
        case '&':
            replacement = "&amp;";
            break;
        case '<':
            replacement = "&lt;";
            break;
        case '>':
            replacement = "&gt;";
            break;
        case '_':
            if (escapeLike(i))
                replacement = "_x005F_";
            break;
        default:
            if (c < 0x20 && c != '\t' && c != '\n') {
                std::memcpy(code, "_x00", 4);
                code[4] = hex[c >> 4];
                code[5] = hex[c & 15];
                code[6] = '_';
                code[7] = 0;
                replacement = code;
            }
        }
        if (!replacement)
            continue;
        out.append(text, plain, i - plain);
        out.append(replacement);
        plain = i + 1;
    }
    out.append(text, plain, std::string::npos);
}

bool needsPreservedSpace(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

// Day serial of a spreadsheet: days since 1899-12-30, with the fraction of
// the day. Spreadsheets count a 29th of February 1900 that never was, so
// January and February 1900 sit one day lower.
double daySerial(const QDateTime& value) {
    qint64 days = QDate(1899, 12, 30).daysTo(value.date());
    if (days < 61)
        --days;
    const QTime t = value.time().isValid() ? value.time() : QTime(0, 0);
    return static_cast<double>(days) + t.msecsSinceStartOfDay() / 86400000.0;
}

constexpr char kXmlDeclaration[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kMainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRelationshipsNamespace[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string attributeText(const QString& value) {
    std::string out;
    const std::string utf8 = value.toStdString();
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A name nobody else uses in `folder`, created empty with the permissions a
// new file of the user gets (the umask applies), so the finished workbook
// is readable as any file the user saves.
QString createTemporaryFile(const QString& folder, const QString& baseName) {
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
            throw Error(
                QStringLiteral("Não foi possível criar um arquivo na pasta %1: %2")
                    .arg(QDir::toNativeSeparators(folder), i18n::systemErrorText(errno, 1)));
    }
    throw Error(QStringLiteral("Não foi possível criar um arquivo temporário na pasta %1")
                    .arg(QDir::toNativeSeparators(folder)));
}

// Moves `from` over `to` in one step. Across file systems the file is first
// copied beside `to`, so `to` is still replaced in one step.
void moveOver(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return;
    const int error = errno;
    if (error != EXDEV)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(QDir::toNativeSeparators(to), i18n::systemErrorText(error, 1)));
    const QFileInfo target(to);
    const QString beside = createTemporaryFile(target.absolutePath(), target.fileName());
    QFile source(from);
    QFile copy(beside);
    bool copied = source.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly);
    while (copied && !source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        copied = !block.isEmpty() && copy.write(block) == block.size();
    }
    copied = copied && copy.flush();
    copy.close();
    if (!copied ||
        ::rename(QFile::encodeName(beside).constData(), QFile::encodeName(to).constData()) != 0) {
        const QString reason = copy.errorString();
        QFile::remove(beside);
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(QDir::toNativeSeparators(to), reason));
    }
    QFile::remove(from);
}

} // namespace

// A cell's value, as it goes into the sheet's XML.
struct XlsxFile::Cell {
    bool isEmpty = false; // an empty text: no cell at all
    Style style = kGeneral;
    bool isText = false;
    double number = 0;
    std::string text; // UTF-8
};

struct XlsxFile::Sheet {
    QString name;
    std::map<int, double> widths;
    // In-memory mode: every cell, by row and column.
    std::map<int, std::map<int, Cell>> cells;
    // Streaming mode: the rows written so far, compressed, and the row being
    // filled.
    std::unique_ptr<DeflateStream> stream;
    int currentRow = -1;
    std::map<int, Cell> row;
    std::string buffer;
    std::vector<std::string> columnNames;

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
        head += "\"><sheetViews><sheetView workbookViewId=\"0\"";
        if (selected)
            head += " tabSelected=\"1\"";
        head += "/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
        if (!widths.empty()) {
            head += "<cols>";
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

    void writeRow(int r, const std::map<int, Cell>& rowCells) {
        if (rowCells.empty())
            return;
        buffer.clear();
        buffer += "<row r=\"";
        appendInteger(buffer, r + 1);
        buffer += "\">";
        for (const auto& [c, cell] : rowCells) {
            buffer += "<c r=\"";
            buffer += column(c);
            appendInteger(buffer, r + 1);
            if (cell.isText) {
                buffer += needsPreservedSpace(cell.text)
                              ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                              : "\" t=\"inlineStr\"><is><t>";
                appendText(buffer, cell.text);
                buffer += "</t></is></c>";
            } else {
                if (cell.style != kGeneral) {
                    buffer += "\" s=\"";
                    appendInteger(buffer, cell.style);
                }
                buffer += "\"><v>";
                appendNumber(buffer, cell.number);
                buffer += "</v></c>";
            }
        }
        buffer += "</row>";
        stream->write(buffer);
    }

    void finish(bool selected) {
        if (!stream)
            start(selected);
        for (const auto& [r, rowCells] : cells)
            writeRow(r, rowCells);
        cells.clear();
        writeRow(currentRow, row);
        row.clear();
        stream->write("</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" "
                      "bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>");
        stream->finish();
    }
};

void checkSheetName(const QString& name) {
    if (name.isEmpty())
        throw Error(QStringLiteral("O nome da planilha não pode ficar vazio."));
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

bool isSpreadsheetDate(const QDateTime& value) {
    return value.isValid() && value.date() >= QDate(1900, 1, 1) &&
           value.date() <= QDate(9999, 12, 31);
}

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
    for (const auto& existing : sheets_)
        if (existing->name.compare(name, Qt::CaseInsensitive) == 0)
            throw Error(QStringLiteral("Já existe uma planilha chamada \"%1\".").arg(name));
    auto sheet = std::make_unique<Sheet>();
    sheet->name = name;
    sheets_.push_back(std::move(sheet));
    return static_cast<int>(sheets_.size()) - 1;
}

XlsxFile::Sheet& XlsxFile::sheet(int index) const {
    if (!open_)
        throw Error(QStringLiteral("A planilha já foi gravada ou descartada."));
    if (index < 0 || index >= static_cast<int>(sheets_.size()))
        throw Error(QStringLiteral("A pasta de trabalho não tem a planilha %1.").arg(index));
    return *sheets_[static_cast<size_t>(index)];
}

void XlsxFile::put(int index, int row, int column, Cell&& cell) {
    Sheet& s = sheet(index);
    if (mode_ == Mode::InMemory) {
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
    if (!s.stream)
        s.start(index == 0);
    if (row > s.currentRow) {
        s.writeRow(s.currentRow, s.row);
        s.row.clear();
        s.currentRow = row;
    }
    if (cell.isEmpty)
        s.row.erase(column);
    else
        s.row[column] = std::move(cell);
}

void XlsxFile::writeString(int index, int row, int column, const QString& text) {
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
    cell.text = text.toStdString();
    put(index, row, column, std::move(cell));
}

void XlsxFile::writeNumber(int index, int row, int column, double value) {
    sheet(index);
    checkCell(row, column);
    if (!std::isfinite(value))
        throw Error(QStringLiteral("A célula %1 não comporta o valor %2.")
                        .arg(cellName(row, column))
                        .arg(value));
    Cell cell;
    cell.number = value;
    put(index, row, column, std::move(cell));
}

void XlsxFile::writeDateTime(int index, int row, int column, const QDateTime& value) {
    sheet(index);
    checkCell(row, column);
    if (!isSpreadsheetDate(value))
        throw Error(QStringLiteral("A data da célula %1 está fora do que uma planilha comporta "
                                   "(de 01/01/1900 a 31/12/9999).")
                        .arg(cellName(row, column)));
    const bool withTime = value.time().isValid() && value.time() != QTime(0, 0);
    Cell cell;
    cell.style = withTime ? kDateTime : kDate;
    cell.number = daySerial(value);
    put(index, row, column, std::move(cell));
}

void XlsxFile::setColumnWidth(int index, int column, double width) {
    Sheet& s = sheet(index);
    checkCell(0, column);
    if (!std::isfinite(width) || width < 0 || width > 255)
        throw Error(
            QStringLiteral("A largura da coluna %1 deve ficar entre 0 e 255.").arg(column + 1));
    if (s.stream)
        throw Error(QStringLiteral("A largura da coluna %1 da planilha \"%2\" deve ser definida "
                                   "antes da primeira linha.")
                        .arg(column + 1)
                        .arg(s.name));
    s.widths[column] = width;
}

void XlsxFile::writeArchive() {
    // A workbook always has a sheet.
    if (sheets_.empty())
        addSheet(QStringLiteral("Planilha1"));
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        sheets_[i]->finish(i == 0);

    std::FILE* out = std::fopen(QFile::encodeName(temporaryPath_).constData(), "wb");
    if (!out)
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                .arg(QDir::toNativeSeparators(temporaryPath_), i18n::systemErrorText(errno, 1)));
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
        std::string relationships = kXmlDeclaration;
        relationships += "<Relationships "
                         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        for (std::size_t i = 1; i <= sheets_.size(); ++i) {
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
        zip.addEntry("xl/workbook.xml", std::string(kXmlDeclaration) + "<workbook xmlns=\"" +
                                            kMainNamespace + "\" xmlns:r=\"" +
                                            kRelationshipsNamespace +
                                            "\"><bookViews><workbookView activeTab=\"0\"/>"
                                            "</bookViews><sheets>" +
                                            sheetList + "</sheets></workbook>");
        zip.addEntry("xl/_rels/workbook.xml.rels", relationships);
        // The cell formats, in the order of Style.
        zip.addEntry(
            "xl/styles.xml",
            std::string(kXmlDeclaration) + "<styleSheet xmlns=\"" + kMainNamespace +
                "\"><numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
                "<numFmt numFmtId=\"165\" formatCode=\"dd/mm/yyyy hh:mm\"/></numFmts>"
                "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/>"
                "<family val=\"2\"/></font></fonts>"
                "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/>"
                "</border></borders>"
                "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                "borderId=\"0\"/></cellStyleXfs>"
                "<cellXfs count=\"3\">"
                "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                "applyNumberFormat=\"1\"/>"
                "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                "applyNumberFormat=\"1\"/></cellXfs>"
                "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
                "builtinId=\"0\"/></cellStyles></styleSheet>");
        for (std::size_t i = 0; i < sheets_.size(); ++i)
            zip.addEntry("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                         *sheets_[i]->stream);
        zip.finish();
    } catch (...) {
        std::fclose(out);
        throw;
    }
    const bool closed = std::fclose(out) == 0;
    if (!closed)
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                .arg(QDir::toNativeSeparators(temporaryPath_), i18n::systemErrorText(errno, 1)));
}

void XlsxFile::commit(const QString& path) {
    if (!open_)
        throw Error(QStringLiteral("A planilha já foi gravada ou descartada."));
    try {
        writeArchive();
        moveOver(temporaryPath_, path);
    } catch (...) {
        abandon();
        throw;
    }
    open_ = false;
    sheets_.clear();
    temporaryPath_.clear();
}

void XlsxFile::abandon() {
    open_ = false;
    sheets_.clear();
    if (!temporaryPath_.isEmpty()) {
        QFile::remove(temporaryPath_);
        temporaryPath_.clear();
    }
}

} // namespace veska::sheet
