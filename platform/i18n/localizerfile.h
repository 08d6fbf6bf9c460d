#pragma once
// The localizer file, traducaodevexpress.ini beside the host's executable,
// carries the texts that the grid, date and combo controls show of their own
// ("Drag a column header here", "Today", ...), in one or more languages.
//
// Format: UTF-8 text (a byte-order mark is allowed; UTF-16 with a byte-order
// mark is read too), lines ending in LF or CR LF:
//
//   ; lines starting with ';' or '#' are comments, blank lines are skipped
//   [English]
//   GridGroupByBox=Drag a column header here to group by that column
//   DateToday=Today
//   [Portuguese]
//   GridGroupByBox=Arraste o cabeçalho de uma coluna para cá
//   DateToday=Hoje
//
// Every [section] is one language, in file order: index 0, 1, ... Every other
// line is key=value: the key is the text before the first '=', the value the
// text after it, both without surrounding blanks; in a value "\n", "\t" and
// "\\" stand for a line break, a tab and a backslash. A later entry with the
// same key in the same language replaces the earlier one. The library uses
// the language at index 1, or the last one when the file has fewer.
//
// The reader never trusts the file: a file larger than kMaxLocalizerBytes, a
// binary file, a file that is not valid text, or a line that is neither a
// section, an entry, a comment nor blank makes it fail with a message naming
// the line, and nothing of the file is used.
//
//   LocalizerFile f = parseLocalizer(bytes);
//   if (!f.ok()) report(f.error);
//   else use(f.selectedLanguage()->entries);
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

namespace veska::i18n {

inline constexpr char kLocalizerFileName[] = "traducaodevexpress.ini";
inline constexpr qsizetype kMaxLocalizerBytes = 4 * 1024 * 1024;

struct LocalizerEntry {
    QString key;
    QString value;
};

struct LocalizerLanguage {
    QString name;
    QList<LocalizerEntry> entries; // in file order, one per key
};

struct LocalizerFile {
    QList<LocalizerLanguage> languages;
    int selected = -1; // index into languages; -1 when the file failed
    QString error;     // empty when the file was read

    bool ok() const { return error.isEmpty(); }
    const LocalizerLanguage* selectedLanguage() const {
        return selected >= 0 && selected < languages.size() ? &languages[selected] : nullptr;
    }
};

// Index 1 when there are two languages or more, else the last (0 for one).
int selectLocalizerLanguage(qsizetype languageCount);

// Reads the contents of a localizer file. Pure: no file, no global state.
LocalizerFile parseLocalizer(QByteArrayView bytes);

// Reads the file at `path`. Errors start with the path.
LocalizerFile readLocalizerFile(const QString& path);

// The localizer of the session: inactive until a file loads; then it answers
// the selected language's texts by key.
class Localizer {
public:
    // A missing file is no error: the localizer stays inactive and true is
    // returned. A file that exists but cannot be used leaves it inactive and
    // returns false with error() set.
    bool loadFile(const QString& path);

    bool isActive() const { return m_active; }
    QString languageName() const { return m_language; }
    QString error() const { return m_error; }

    // The text for `key`, or `fallback` when inactive or the key is absent.
    QString text(const QString& key, const QString& fallback = {}) const;

private:
    bool m_active = false;
    QString m_language;
    QString m_error;
    QHash<QString, QString> m_texts;
};

} // namespace veska::i18n
