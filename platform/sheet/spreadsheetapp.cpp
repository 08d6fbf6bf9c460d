/*
 * Keeps workbooks in memory and writes them out only when SaveAs runs. Range holds no data of its
 * own: it points into its Worksheet, whose rows grow on the first write to a cell and whose widths
 * are stored only once changed. SaveAs walks the sheets, shifts the indexes that count from 1 to
 * the zero-based ones of XlsxFile, and commits the file. The application object owns the workbook
 * collection, which points back to it to check that it still runs and to show opened files. After
 * Quit, calls guarded by requireRunning throw.
 */
#include "platform/sheet/spreadsheetapp.h"

#include "platform/error.h"
#include "platform/sheet/desktop.h"
#include "platform/sheet/xlsxfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace veska::sheet::automation {

namespace {

// Rows and columns count from 1 here, while XlsxFile counts from 0. Refusing row 0 also matters to
// Range, which uses that row to mark a whole column.
void checkCell(int row, int column) {
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        throw Error(QStringLiteral("Cells(%1, %2) está fora da planilha.").arg(row).arg(column));
}

// A bool is not listed, so writeCell stores it as the text "true" or "false".
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Takes zero-based indexes, unlike the classes below. An empty string is not a null variant, but
// writeString makes no cell for it either, so both leave the cell empty.
void writeCell(XlsxFile& file, int sheet, int row, int column, const QVariant& v) {
    if (v.isNull())
        return;
    if (isNumber(v)) {
        file.writeNumber(sheet, row, column, v.toDouble());
        return;
    }
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
        // A plain date becomes midnight of that day, so both date types share the path below and
        // midnight is what tells a date without a time.
        const QDateTime moment =
            v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        if (isSpreadsheetDate(moment)) {
            file.writeDateTime(sheet, row, column, moment);
            return;
        }
        // Reached by a date the spreadsheet cannot hold: 31/12/1899 at midnight becomes the text
        // "31/12/1899", and at 08:30 "31/12/1899 08:30:00".
        const bool withTime = moment.time() != QTime(0, 0);
        file.writeString(sheet, row, column,
                         moment.toString(withTime ? QStringLiteral("dd/MM/yyyy HH:mm:ss")
                                                  : QStringLiteral("dd/MM/yyyy")));
        return;
    }
    file.writeString(sheet, row, column, v.toString());
}

} // namespace

// ---- Range

void Range::setValue(const QVariant& value) {
    if (isColumn())
        throw Error(QStringLiteral("Uma coluna inteira não recebe um valor."));
    auto& rows = sheet_->rows_;
    // Storage grows only as far as the cell needs: on an empty sheet, Cells(5, 3) makes five rows
    // and gives only the fifth its three cells. Rows may thus differ in length, and readers must
    // check each one.
    if (rows.size() < static_cast<size_t>(row_))
        rows.resize(static_cast<size_t>(row_));
    // Taken after the rows are resized, because resizing can move them and leave an earlier
    // reference dangling.
    auto& cells = rows[static_cast<size_t>(row_ - 1)];
    if (cells.size() < static_cast<size_t>(column_))
        cells.resize(static_cast<size_t>(column_));
    cells[static_cast<size_t>(column_ - 1)] = value;
}

QVariant Range::value() const {
    if (isColumn())
        throw Error(QStringLiteral("Uma coluna inteira não tem um valor."));
    // Reading never grows the sheet: a cell beyond the stored rows or beyond its row's length
    // yields a null variant, the same as a cell never set.
    const auto& rows = sheet_->rows_;
    if (static_cast<size_t>(row_) > rows.size())
        return {};
    const auto& cells = rows[static_cast<size_t>(row_ - 1)];
    return static_cast<size_t>(column_) > cells.size() ? QVariant()
                                                       : cells[static_cast<size_t>(column_ - 1)];
}

double Range::ColumnWidth() const {
    if (!isColumn())
        throw Error(QStringLiteral("ColumnWidth pertence a uma coluna, não a uma célula."));
    // Looked up with find rather than the index operator, which would insert an entry of width 0
    // and so have SaveAs write a hidden column.
    auto it = sheet_->widths_.find(column_);
    return it == sheet_->widths_.end() ? kStandardColumnWidth : it->second;
}

void Range::setColumnWidth(double width) {
    if (!isColumn())
        throw Error(QStringLiteral("ColumnWidth pertence a uma coluna, não a uma célula."));
    // A spreadsheet column is at most 255 characters wide.
    if (width < 0 || width > 255)
        throw Error(
            QStringLiteral("A largura %1 não é válida para uma coluna (de 0 a 255).").arg(width));
    sheet_->widths_[column_] = width;
}

// ---- Worksheet

void Worksheet::setName(const QString& name) {
    // Checks the form of the name only. That it is unique among the workbook's sheets is checked
    // by XlsxFile::addSheet when SaveAs runs.
    checkSheetName(name);
    name_ = name;
}

Range Worksheet::Cells(int row, int column) {
    checkCell(row, column);
    return Range(this, row, column);
}

Range Worksheet::Columns(int index) {
    // Only the column needs checking, so row 1 stands in as a valid row. The Range itself gets row
    // 0, which isColumn() reads as a whole column.
    checkCell(1, index);
    return Range(this, 0, index);
}

// ---- WorksheetCollection

Worksheet& WorksheetCollection::Item(int index) {
    if (index < 1 || index > Count())
        throw Error(QStringLiteral("A pasta de trabalho não tem a planilha %1 (tem %2).")
                        .arg(index)
                        .arg(Count()));
    return *sheets_[static_cast<size_t>(index - 1)];
}

// Starts counting after the current number of sheets and goes up until a name is free. With two
// sheets, one of them named "planilha3", it skips Planilha3 and returns Planilha4. Case is ignored
// because XlsxFile::addSheet also refuses names that differ only in case.
QString WorksheetCollection::freeName() const {
    for (int n = Count() + 1;; ++n) {
        const QString name = QStringLiteral("Planilha%1").arg(n);
        bool taken = false;
        for (const auto& s : sheets_)
            taken = taken || s->Name().compare(name, Qt::CaseInsensitive) == 0;
        if (!taken)
            return name;
    }
}

Worksheet& WorksheetCollection::Add(const Worksheet* before, const Worksheet* after, int count,
                                    int type) {
    if (type != xlWBATWorksheet)
        throw Error(QStringLiteral("Tipo de planilha %1 não suportado.").arg(type));
    if (count < 1)
        throw Error(QStringLiteral("Quantidade de planilhas inválida: %1.").arg(count));
    auto position = sheets_.begin();
    const Worksheet* anchor = before ? before : after;
    if (anchor) {
        position = std::find_if(sheets_.begin(), sheets_.end(),
                                [anchor](const auto& s) { return s.get() == anchor; });
        if (position == sheets_.end())
            throw Error(QStringLiteral("A planilha de referência não pertence a esta pasta."));
        if (after)
            ++position;
    }
    // Remembered as an index, since each insertion into the deque invalidates its iterators.
    const auto first = position - sheets_.begin();
    for (int i = 0; i < count; ++i) {
        auto sheet = std::make_unique<Worksheet>(freeName());
        // Stepping past the sheet just inserted keeps the new ones in creation order. With three
        // sheets, adding two after the first puts them at indexes 1 and 2, and the one at index 1
        // is returned. References to existing sheets stay valid, because the deque moves only the
        // pointers to them.
        position = sheets_.insert(position, std::move(sheet)) + 1;
    }
    return *sheets_[static_cast<size_t>(first)];
}

// ---- Workbook

void Workbook::SaveAs(const QString& fileName) {
    if (fileName.trimmed().isEmpty())
        throw Error(QStringLiteral("Não foi informado o nome do arquivo."));
    // Using the target's name creates the temporary file in the target's folder, so commit can
    // normally finish with a plain rename. If anything below throws, the destructor of file
    // removes that temporary file.
    XlsxFile file(fileName, XlsxFile::Mode::InMemory);
    for (int s = 1; s <= sheets_.Count(); ++s) {
        const Worksheet& sheet = sheets_.Item(s);
        const int index = file.addSheet(sheet.Name());
        for (const auto& [column, width] : sheet.columnWidths())
            file.setColumnWidth(index, column - 1, width);
        for (int r = 0; r < sheet.rowCount(); ++r) {
            const std::vector<QVariant>& cells = sheet.row(r);
            for (size_t c = 0; c < cells.size(); ++c)
                writeCell(file, index, r, static_cast<int>(c), cells[c]);
        }
    }
    file.commit(fileName);
    // Set after commit, so a failed save keeps the previous name. openedFromFile_ is left alone: a
    // workbook made with Add is not passed to the desktop by show() even once it is saved.
    fullName_ = QFileInfo(fileName).absoluteFilePath();
}

// ---- WorkbookCollection

Workbook& WorkbookCollection::Item(int index) {
    app_->requireRunning();
    if (index < 1 || index > Count())
        throw Error(
            QStringLiteral("Não há a pasta de trabalho %1 (há %2).").arg(index).arg(Count()));
    return *books_[static_cast<size_t>(index - 1)];
}

Workbook& WorkbookCollection::Add(int type) {
    app_->requireRunning();
    if (type != xlWBATWorksheet)
        throw Error(QStringLiteral("Tipo de pasta de trabalho %1 não suportado.").arg(type));
    // The workbook joins the collection only after it has its sheet, so a failure in between
    // leaves the collection unchanged.
    auto book = std::make_unique<Workbook>();
    book->sheets_.Add(nullptr, nullptr, 1, type);
    books_.push_back(std::move(book));
    return *books_.back();
}

Workbook& WorkbookCollection::Open(const QString& fileName) {
    app_->requireRunning();
    const QFileInfo info(fileName);
    if (!info.isFile())
        throw Error(QStringLiteral("O arquivo %1 não foi encontrado.")
                        .arg(QDir::toNativeSeparators(fileName)));
    auto book = std::make_unique<Workbook>();
    book->fullName_ = info.absoluteFilePath();
    book->openedFromFile_ = true;
    // Added to the collection before it is shown, because show() removes a workbook that cannot be
    // displayed from there. In that case show() throws and the reference below is never returned.
    books_.push_back(std::move(book));
    Workbook& opened = *books_.back();
    if (app_->visible_)
        app_->show(opened);
    return opened;
}

// ---- SpreadsheetApplication

SpreadsheetApplication::SpreadsheetApplication() : workbooks_(this) {}

SpreadsheetApplication::~SpreadsheetApplication() = default;

std::shared_ptr<SpreadsheetApplication> SpreadsheetApplication::create() {
    // The constructor is private, so std::make_shared could not reach it; the new object is handed
    // over as a pointer.
    return startRunning(new SpreadsheetApplication);
}

std::shared_ptr<SpreadsheetApplication> SpreadsheetApplication::active() {
    // The running instance is held weakly: once its last owner lets go, lock() gives null.
    return runningObject<SpreadsheetApplication>().lock();
}

WorkbookCollection& SpreadsheetApplication::Workbooks() {
    requireRunning();
    return workbooks_;
}

// If show() throws, visible_ stays false and the loop ends. Workbooks shown before the failure
// keep their shown_ mark, so the next call skips them and goes on with the rest.
void SpreadsheetApplication::setVisible(bool visible) {
    requireRunning();
    if (visible && !visible_)
        for (size_t i = 0; i < workbooks_.books_.size(); ++i)
            show(*workbooks_.books_[i]);
    visible_ = visible;
}

// The workbook must belong to this application's collection, since the failure path looks it up
// there to erase it. Workbooks made with Add, or already shown, are passed over.
void SpreadsheetApplication::show(Workbook& book) {
    if (!book.openedFromFile_ || book.shown_)
        return;
    if (openWithDefaultApplication(book.fullName_)) {
        book.shown_ = true;
        return;
    }
    // A workbook nobody could show is closed, so a later attempt does not
    // bring it back.
    const QString path = book.fullName_;
    // Erasing destroys the workbook and leaves the book reference dangling, which is why the path
    // was copied first.
    auto& books = workbooks_.books_;
    books.erase(std::find_if(books.begin(), books.end(),
                             [&book](const auto& b) { return b.get() == &book; }));
    throw Error(QStringLiteral("Nenhum aplicativo abriu a planilha %1.")
                    .arg(QDir::toNativeSeparators(path)));
}

// Destroys the workbooks, so references to them or to their sheets, and Range objects made from
// those, must not be used afterwards.
void SpreadsheetApplication::Quit() {
    requireRunning();
    workbooks_.books_.clear();
    visible_ = false;
    quit_ = true;
    // Another instance may have become the running one since, and quitting this one must not
    // unregister it.
    if (runningObject<SpreadsheetApplication>().lock().get() == this)
        runningObject<SpreadsheetApplication>().reset();
}

void SpreadsheetApplication::requireRunning() const {
    if (quit_)
        throw Error(QStringLiteral("A aplicação de planilhas já foi encerrada."));
}

} // namespace veska::sheet::automation
