#include "platform/sheet/xlsxfile.h"

#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace veska::sheet {

namespace {

// libxlsxwriter prints numbers (cell values, widths, page margins) with the
// C library's printf, which follows the process's numeric locale: under
// pt_BR it writes "0,7", and the file is rejected as corrupt. Every call
// into the library runs with the "C" numeric locale for the calling thread.
class CNumericLocale {
public:
    CNumericLocale() : previous_(uselocale(cLocale())) {}
    ~CNumericLocale() { uselocale(previous_); }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    static locale_t cLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c;
    }
    locale_t previous_;
};

QString libraryMessage(lxw_error error) {
    return QString::fromUtf8(lxw_strerror(error));
}

void check(lxw_error error, const QString& what) {
    if (error == LXW_NO_ERROR)
        return;
    if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        throw Error(QStringLiteral("%1: a planilha comporta no máximo %2 linhas e %3 colunas.")
                        .arg(what)
                        .arg(kMaxRows)
                        .arg(kMaxColumns));
    throw Error(QStringLiteral("%1: %2").arg(what, libraryMessage(error)));
}

QString cellName(int row, int column) {
    char name[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell(name, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column));
    return QString::fromLatin1(name);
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
            throw Error(QStringLiteral("Não foi possível criar um arquivo na pasta %1: %2")
                            .arg(QDir::toNativeSeparators(folder),
                                 QString::fromLocal8Bit(std::strerror(errno))));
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
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                .arg(QDir::toNativeSeparators(to), QString::fromLocal8Bit(std::strerror(error))));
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

lxw_datetime toLibraryDateTime(const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

} // namespace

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

XlsxFile::XlsxFile(const QString& nearPath, Mode mode) {
    const CNumericLocale numbers;
    const QFileInfo near(nearPath);
    const QString folder = nearPath.isEmpty() ? QDir::tempPath() : near.absolutePath();
    temporaryPath_ = createTemporaryFile(folder, nearPath.isEmpty() ? QStringLiteral("planilha")
                                                                    : near.fileName());
    lxw_workbook_options options{};
    options.constant_memory = mode == Mode::Streaming ? LXW_TRUE : LXW_FALSE;
    workbook_ = workbook_new_opt(QFile::encodeName(temporaryPath_).constData(), &options);
    if (!workbook_) {
        QFile::remove(temporaryPath_);
        throw Error(QStringLiteral("Não foi possível iniciar a planilha (memória insuficiente)."));
    }
}

XlsxFile::~XlsxFile() {
    abandon();
}

int XlsxFile::addSheet(const QString& name) {
    const CNumericLocale numbers;
    checkSheetName(name);
    for (lxw_worksheet* existing : sheets_)
        if (QString::fromUtf8(existing->name).compare(name, Qt::CaseInsensitive) == 0)
            throw Error(QStringLiteral("Já existe uma planilha chamada \"%1\".").arg(name));
    lxw_worksheet* ws = workbook_add_worksheet(workbook_, name.toUtf8().constData());
    if (!ws)
        throw Error(QStringLiteral("Não foi possível criar a planilha \"%1\".").arg(name));
    sheets_.push_back(ws);
    return static_cast<int>(sheets_.size()) - 1;
}

lxw_worksheet* XlsxFile::sheet(int index) const {
    if (!workbook_)
        throw Error(QStringLiteral("A planilha já foi gravada ou descartada."));
    if (index < 0 || index >= static_cast<int>(sheets_.size()))
        throw Error(QStringLiteral("A pasta de trabalho não tem a planilha %1.").arg(index));
    return sheets_[static_cast<size_t>(index)];
}

void XlsxFile::writeString(int index, int row, int column, const QString& text) {
    const CNumericLocale numbers;
    lxw_worksheet* ws = sheet(index);
    checkCell(row, column);
    if (text.size() > kMaxCellText)
        throw Error(QStringLiteral("O texto da célula %1 tem %2 caracteres; uma célula comporta "
                                   "no máximo %3.")
                        .arg(cellName(row, column))
                        .arg(text.size())
                        .arg(kMaxCellText));
    check(worksheet_write_string(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                 text.toUtf8().constData(), nullptr),
          cellName(row, column));
}

void XlsxFile::writeNumber(int index, int row, int column, double value) {
    const CNumericLocale numbers;
    lxw_worksheet* ws = sheet(index);
    checkCell(row, column);
    if (!std::isfinite(value))
        throw Error(QStringLiteral("A célula %1 não comporta o valor %2.")
                        .arg(cellName(row, column))
                        .arg(value));
    check(worksheet_write_number(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                 value, nullptr),
          cellName(row, column));
}

void XlsxFile::writeDateTime(int index, int row, int column, const QDateTime& value) {
    const CNumericLocale numbers;
    lxw_worksheet* ws = sheet(index);
    checkCell(row, column);
    if (!isSpreadsheetDate(value))
        throw Error(QStringLiteral("A data da célula %1 está fora do que uma planilha comporta "
                                   "(de 01/01/1900 a 31/12/9999).")
                        .arg(cellName(row, column)));
    const bool withTime = value.time().isValid() && value.time() != QTime(0, 0);
    lxw_datetime dt = toLibraryDateTime(value);
    check(worksheet_write_datetime(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                   &dt, dateFormat(withTime)),
          cellName(row, column));
}

void XlsxFile::setColumnWidth(int index, int column, double width) {
    const CNumericLocale numbers;
    lxw_worksheet* ws = sheet(index);
    checkCell(0, column);
    check(worksheet_set_column(ws, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                               width, nullptr),
          QStringLiteral("Largura da coluna %1").arg(column + 1));
}

lxw_format* XlsxFile::dateFormat(bool withTime) {
    lxw_format*& format = withTime ? dateTimeFormat_ : dateFormat_;
    if (!format) {
        format = workbook_add_format(workbook_);
        if (!format)
            throw Error(QStringLiteral("Não foi possível criar o formato de data da planilha."));
        // Number formats in the file are written in the file format's own
        // notation, whatever the reader's language.
        format_set_num_format(format, withTime ? "dd/mm/yyyy hh:mm" : "dd/mm/yyyy");
    }
    return format;
}

void XlsxFile::closeWorkbook() {
    lxw_workbook* workbook = workbook_;
    workbook_ = nullptr;
    sheets_.clear();
    // A workbook always has a sheet; the library refuses to close one without.
    if (workbook->num_sheets == 0)
        workbook_add_worksheet(workbook, nullptr);
    check(workbook_close(workbook), QStringLiteral("Gravação da planilha"));
}

void XlsxFile::commit(const QString& path) {
    const CNumericLocale numbers;
    if (!workbook_)
        throw Error(QStringLiteral("A planilha já foi gravada ou descartada."));
    try {
        closeWorkbook();
        moveOver(temporaryPath_, path);
    } catch (...) {
        QFile::remove(temporaryPath_);
        temporaryPath_.clear();
        throw;
    }
    temporaryPath_.clear();
}

void XlsxFile::abandon() {
    const CNumericLocale numbers;
    if (workbook_) {
        // The library frees a workbook, and the temporary files of its rows,
        // only by writing it; the result is removed below.
        try {
            closeWorkbook();
        } catch (const Error&) {
        }
    }
    if (!temporaryPath_.isEmpty()) {
        QFile::remove(temporaryPath_);
        temporaryPath_.clear();
    }
}

} // namespace veska::sheet
