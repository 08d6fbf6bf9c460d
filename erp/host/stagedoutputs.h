#pragma once
// The output files of one batch run, all or nothing. Each file is written in
// a private folder beside its target first; when every file is complete,
// commit() moves them over their targets. A failure, or a run interrupted by
// SIGINT, SIGTERM, SIGHUP or SIGQUIT, leaves every target as it was and no
// stray file behind.
//
//   QString error = checkOutputTargets({pdf, csv}, databaseFile, language);
//   if (!error.isEmpty()) ...                     // refused before any work
//   StagedOutputs outputs(language);
//   report.writePdf(outputs.stage(pdf));
//   report.writeCsv(outputs.stage(csv));
//   outputs.commit();                             // both appear, or neither
//
// Signals: call interceptTerminationSignals() at the start of main(), before
// any other thread exists, so that no thread takes such a signal before the
// staged files are removed.
#include <QString>
#include <QStringList>

#include <memory>

namespace veska::host {

// Why the targets may not be written, in the user's language, or an empty
// text. Refused: a target that is the database file or one of its journals
// (the same file by device and inode, also through links), a path given for
// two outputs, an existing target that is not a regular file, a target whose
// folder does not exist or may not be written.
QString checkOutputTargets(const QStringList& targets, const QString& databaseFile, int language);

// From here on SIGINT, SIGTERM, SIGHUP and SIGQUIT remove the staged files
// of every StagedOutputs alive, then end the process as the signal would.
void interceptTerminationSignals();

class StagedOutputs {
public:
    // Messages in the session's language (1, 2, 3).
    explicit StagedOutputs(int language);
    ~StagedOutputs(); // removes whatever was not committed
    StagedOutputs(const StagedOutputs&) = delete;
    StagedOutputs& operator=(const StagedOutputs&) = delete;

    // The path to write in place of `target`. Throws veska::Error when the
    // private folder cannot be made.
    QString stage(const QString& target);
    // Moves every staged file over its target. Throws veska::Error when a move
    // fails (the targets not yet moved stay as they were).
    void commit();

    // What a signal must find to clean up; private to the implementation.
    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace veska::host
