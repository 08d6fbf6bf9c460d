/*
 * Passes cells set on any sheet straight to one XlsxFile that the whole workbook shares, keeping
 * per sheet only its name and the last row reached. The first cell opens that stream and declares
 * the sheets to it in the order of sheets_, so a sheet's position there is also its index in the
 * file. Saving commits the stream and ends it; renaming or clearing throws it away. Whenever the
 * stream goes, lastRow_ of each sheet returns to -1, since it describes rows of that stream alone.
 */
#include "platform/sheet/xlsxworkbook.h"

#include "platform/error.h"

namespace veska::sheet {

namespace {

QString defaultSheetName(int number) {
    return QStringLiteral("Planilha%1").arg(number);
}

} // namespace

void XlsxWorksheet::rename(const QString& name) {
    checkSheetName(name);
    // Passing `this` lets a sheet keep its own name or change only its letter case.
    book_->checkUniqueName(name, this);
    // The file being streamed already carries the sheet under its old name.
    for (const XlsxWorksheet& s : book_->sheets_)
        if (s.hasPendingCells())
            throw Error(QStringLiteral("A planilha \"%1\" não pode ser renomeada enquanto há "
                                       "células não gravadas na pasta de trabalho.")
                            .arg(name_));
    // An open stream was given the old name by addSheet, so it cannot be kept; the next cell opens
    // a new one with the new name.
    book_->dropStream();
    name_ = name;
}

void XlsxWorksheet::clear() {
    if (!hasPendingCells())
        return;
    for (const XlsxWorksheet& other : book_->sheets_)
        if (&other != this && other.hasPendingCells())
            throw Error(QStringLiteral("A planilha \"%1\" não pode ser limpa enquanto outras "
                                       "planilhas têm células não gravadas.")
                            .arg(name_));
    // This sheet's cells are all the stream holds: starting over drops them.
    book_->dropStream();
}

// A row equal to lastRow_ passes, which is what lets the cells of one row come in any order. The
// message adds 1 because rows count from zero here.
void XlsxWorksheet::prepareRow(int row) {
    // A row outside the sheet is the file's error to report.
    if (row >= 0 && row < lastRow_)
        throw Error(QStringLiteral("A linha %1 da planilha \"%2\" já foi gravada: as linhas são "
                                   "preenchidas de cima para baixo.")
                        .arg(row + 1)
                        .arg(name_));
    lastRow_ = row;
}

// The stream and the index are obtained before prepareRow moves lastRow_, so a failure in either
// leaves the sheet's row position unchanged. The other setters keep the same order.
void XlsxWorksheet::setString(int column, int row, const QString& text) {
    XlsxFile& file = book_->stream();
    const int index = book_->indexOf(this);
    prepareRow(row);
    file.writeString(index, row, column, text);
}

void XlsxWorksheet::setFloat(int column, int row, double value) {
    XlsxFile& file = book_->stream();
    const int index = book_->indexOf(this);
    prepareRow(row);
    file.writeNumber(index, row, column, value);
}

// Whole numbers are exact up to 2^53; beyond that the nearest double is stored, so
// 9007199254740993 becomes 9007199254740992.
void XlsxWorksheet::setInteger(int column, int row, qint64 value) {
    XlsxFile& file = book_->stream();
    const int index = book_->indexOf(this);
    prepareRow(row);
    // A spreadsheet keeps every number as a double.
    file.writeNumber(index, row, column, static_cast<double>(value));
}

void XlsxWorksheet::setDateTime(int column, int row, const QDateTime& value) {
    XlsxFile& file = book_->stream();
    const int index = book_->indexOf(this);
    prepareRow(row);
    file.writeDateTime(index, row, column, value);
}

XlsxWorkbook::XlsxWorkbook(QObject* parent) : QObject(parent) {
    sheets_.push_back(XlsxWorksheet(this, defaultSheetName(1)));
}

XlsxWorkbook::~XlsxWorkbook() = default;

// The reference stays valid when addWorksheet appends, because a deque does not move its elements
// when it grows at the end.
XlsxWorksheet& XlsxWorkbook::worksheet(int index) {
    if (index < 0 || index >= worksheetCount())
        throw Error(QStringLiteral("A pasta de trabalho não tem a planilha %1 (tem %2).")
                        .arg(index)
                        .arg(worksheetCount()));
    return sheets_[static_cast<size_t>(index)];
}

// The search starts at the new sheet's position. With two sheets, one of them renamed to
// "Planilha3", it tries 3, finds it taken and settles on "Planilha4".
XlsxWorksheet& XlsxWorkbook::addWorksheet() {
    int number = worksheetCount() + 1;
    auto taken = [this](const QString& name) {
        for (const XlsxWorksheet& s : sheets_)
            if (s.name_.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    while (taken(defaultSheetName(number)))
        ++number;
    sheets_.push_back(XlsxWorksheet(this, defaultSheetName(number)));
    if (stream_) {
        try {
            stream_->addSheet(sheets_.back().name_);
        } catch (...) {
            // The sheet is taken out again so that sheets_ and the stream keep matching indexes.
            sheets_.pop_back();
            throw;
        }
    }
    return sheets_.back();
}

void XlsxWorkbook::save() {
    saveToFile(fileName_);
}

void XlsxWorkbook::saveToFile(const QString& path) {
    if (path.isEmpty())
        throw Error(QStringLiteral("Não foi informado o nome do arquivo da planilha."));
    // A workbook with no cells pending is assembled beside its target.
    XlsxFile& file = stream(path);
    // The stream is spent whatever happens: its cells are in the file, or lost
    // with a failed write, which leaves the file at `path` as it was.
    std::unique_ptr<XlsxFile> spent = std::move(stream_);
    // Done before commit, which may throw: either way the sheets count as empty and accept row 0
    // again. `file` remains valid because `spent` now owns the object.
    for (XlsxWorksheet& s : sheets_)
        s.lastRow_ = -1;
    file.commit(path);
}

// Sheets are told apart by address, not by name. A copy of a worksheet still points to this
// workbook but lies outside sheets_, so setting a cell on it ends in this error.
int XlsxWorkbook::indexOf(const XlsxWorksheet* sheet) const {
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (&sheets_[i] == sheet)
            return static_cast<int>(i);
    throw Error(QStringLiteral("A planilha não pertence a esta pasta de trabalho."));
}

XlsxFile& XlsxWorkbook::stream() {
    return stream(fileName_);
}

// `nearPath` matters only when no stream is open. The file is built in a local pointer first, so
// if a sheet cannot be added stream_ stays null and the next call starts afresh.
XlsxFile& XlsxWorkbook::stream(const QString& nearPath) {
    if (!stream_) {
        auto file = std::make_unique<XlsxFile>(nearPath, XlsxFile::Mode::Streaming);
        for (const XlsxWorksheet& s : sheets_)
            file->addSheet(s.name_);
        stream_ = std::move(file);
    }
    return *stream_;
}

void XlsxWorkbook::dropStream() {
    stream_.reset();
    for (XlsxWorksheet& s : sheets_)
        s.lastRow_ = -1;
}

void XlsxWorkbook::checkUniqueName(const QString& name, const XlsxWorksheet* except) const {
    for (const XlsxWorksheet& s : sheets_)
        if (&s != except && s.name_.compare(name, Qt::CaseInsensitive) == 0)
            throw Error(QStringLiteral("Já existe uma planilha chamada \"%1\".").arg(name));
}

} // namespace veska::sheet
