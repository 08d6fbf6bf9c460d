#pragma once
// The output files of one batch run, all or nothing. Each file is written in
// a private folder beside its target first; when every file is complete,
// commit() checks that every target can still be replaced, keeps a second
// name of each old file and moves the new files over their targets, putting
// the old ones back when a later move fails. A failure, or a run ended by
// any signal that can be caught, leaves every target as it was and no stray
// file behind. The private folders are named after the run's process
// (".veska-host-<pid>-XXXXXX") and locked while it lives, so a later run
// that stages in the same folder removes what a killed run left there,
// unless it holds old files: the only copy of what a run killed in the midst
// of replacing its targets had replaced, left for the user.
//
//   QString error = checkOutputTargets({pdf, csv}, databaseFile, language);
//   if (!error.isEmpty()) ...                     // refused before any work
//   StagedOutputs outputs(language);
//   outputs.write(pdf, [&](const QString& path) { report.writePdf(path); });
//   outputs.write(csv, [&](const QString& path) { report.writeCsv(path); });
//   outputs.commit();                             // both appear, or neither
//
// A target that is a symbolic link is written through: the file it leads to
// is replaced and the link stays. A link that leads nowhere, to something
// that is not a regular file, or into a process's open descriptors
// (/dev/stdout, /dev/fd/N) is refused, as is a link that another user put
// in a shared folder (sticky and writable by all).
//
// Signals: call interceptTerminationSignals() at the start of main(), before
// any other thread exists, so that no thread takes such a signal before the
// staged files are removed.
//
// Tests only: with VESKA_HOST_TEST_STOP=staged the run stops itself
// (SIGSTOP) once every output is written and, continued, waits until a
// signal ends it; with VESKA_HOST_TEST_STOP=replacing it stops after the
// targets are checked and their old files kept, just before the first one
// is replaced, and goes on when continued.
#include "platform/i18n/language.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace veska::host {

// Why the targets may not be written, in the user's language, or an empty
// text. Refused: a target that is the database file or one of its journals
// (the same file by device and inode, also through links), a path given for
// two outputs, an existing target that is not a regular file, a link that is
// refused (above), a target whose folder does not exist or may not be
// written, a target that may not be replaced (immutable or append-only, it
// or its folder; another user's file in a shared folder).
QString checkOutputTargets(const QStringList& targets, const QString& databaseFile,
                           i18n::Language language);

// From here on every signal that ends a process and can be caught (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
// SIGXFSZ, the real-time signals, ...) removes the staged files of every
// StagedOutputs alive, then ends the process as the signal would. A signal
// the process was started with ignored stays ignored. SIGXFSZ is blocked in
// every thread, so a file that outgrows the file size limit (ulimit -f)
// fails to write instead of ending the run.
void interceptTerminationSignals();

// The file size limit (ulimit -f) in bytes when a write of this thread went
// past it since the last call, else nothing. Seen through the SIGXFSZ that
// interceptTerminationSignals() leaves pending, which this takes.
std::optional<qulonglong> fileSizeLimitReached();

class StagedOutputs {
public:
    // Messages in the session's language.
    explicit StagedOutputs(i18n::Language language);
    ~StagedOutputs(); // removes whatever was not committed
    StagedOutputs(const StagedOutputs&) = delete;
    StagedOutputs& operator=(const StagedOutputs&) = delete;

    // The path to write in place of `target`. Throws veska::Error when the
    // target is refused (see checkOutputTargets) or the private folder cannot
    // be made.
    QString stage(const QString& target);
    // Stages `target` and hands its path to `writer`. What the writer throws
    // comes back as a veska::Error that names the target, not the private
    // folder; a file that outgrows the file size limit says so.
    void write(const QString& target, const std::function<void(const QString&)>& writer);
    // The same for files written together (one reading of the rows into all
    // of them): `writer` is handed their staged paths in the targets' order.
    void writeTogether(const QStringList& targets,
                       const std::function<void(const QStringList&)>& writer);
    // Replaces every target with its staged file. Throws veska::Error, with
    // every target as it was, when one cannot be replaced.
    void commit();

    // What a signal must find to clean up; private to the implementation.
    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace veska::host
