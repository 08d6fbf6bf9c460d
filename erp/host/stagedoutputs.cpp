#include "stagedoutputs.h"

#include "batchmessages.h"
#include "platform/error.h"
#include "platform/i18n/systemerrors.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace veska::host {

namespace {

struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

// The file a path names, following links.
std::optional<FileId> fileId(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// The path with its folder's links resolved: two spellings of one place
// compare equal even when the file does not exist yet.
QString placeOf(const QString& path) {
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
}

// The database file and the journals SQLite keeps beside it.
QStringList databaseFiles(const QString& database) {
    if (database.isEmpty())
        return {};
    return {database, database + QStringLiteral("-journal"), database + QStringLiteral("-wal"),
            database + QStringLiteral("-shm")};
}

} // namespace

QString checkOutputTargets(const QStringList& targets, const QString& databaseFile, int language) {
    std::vector<FileId> protectedIds;
    QStringList protectedPlaces;
    for (const QString& file : databaseFiles(databaseFile)) {
        if (const auto id = fileId(file))
            protectedIds.push_back(*id);
        protectedPlaces << placeOf(file);
    }
    std::vector<std::pair<QString, std::optional<FileId>>> seen;
    for (const QString& target : targets) {
        const QFileInfo info(target);
        const QString folder = info.absolutePath();
        if (!QFileInfo(folder).isDir())
            return say(language, Message::OutputFolderMissing).arg(target);
        const std::optional<FileId> id = fileId(target);
        const QString place = placeOf(target);
        if (protectedPlaces.contains(place) ||
            (id && std::find(protectedIds.begin(), protectedIds.end(), *id) != protectedIds.end()))
            return say(language, Message::OutputIsDatabase).arg(target);
        if (id) {
            struct stat st {};
            if (::stat(QFile::encodeName(target).constData(), &st) != 0 || !S_ISREG(st.st_mode))
                return say(language, Message::OutputNotAFile).arg(target);
        }
        for (const auto& [otherPlace, otherId] : seen)
            if (otherPlace == place || (id && otherId && *id == *otherId))
                return say(language, Message::SameOutputTwice).arg(target);
        if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
            return say(language, Message::OutputFolderClosed).arg(target);
        seen.emplace_back(place, id);
    }
    return {};
}

// ---------------------------------------------------------------- staging

struct StagedOutputs::State {
    struct File {
        QString target;
        QString staged;
    };
    std::vector<File> files;
    std::vector<std::pair<QString, QString>> folders; // target folder, private folder
    bool committed = false;
    int language = 1;

    void removeStaged() {
        for (const auto& [folder, staging] : folders)
            QDir(staging).removeRecursively();
        folders.clear();
        files.clear();
    }
};

namespace {

// The runs whose staged files a signal removes. The lock also keeps a signal
// from cutting a commit in two.
std::mutex registryLock;
std::set<StagedOutputs::State*>& registry() {
    static std::set<StagedOutputs::State*> states;
    return states;
}

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

} // namespace

void interceptTerminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kTerminationSignals)
        sigaddset(&set, sig);
    // Blocked here, and so in every thread started from now on: only the
    // watcher below takes them.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int sig = 0;
        if (sigwait(&set, &sig) != 0)
            return;
        registryLock.lock(); // held to the end: no commit starts after this
        for (StagedOutputs::State* state : registry())
            state->removeStaged();
        // End as the signal would have ended the process.
        std::signal(sig, SIG_DFL);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, sig);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        raise(sig);
        _exit(128 + sig);
    }).detach();
}

StagedOutputs::StagedOutputs(int language) : state_(std::make_shared<State>()) {
    state_->language = language;
    const std::lock_guard lock(registryLock);
    registry().insert(state_.get());
}

StagedOutputs::~StagedOutputs() {
    const std::lock_guard lock(registryLock);
    registry().erase(state_.get());
    if (!state_->committed)
        state_->removeStaged();
}

QString StagedOutputs::stage(const QString& target) {
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const std::lock_guard lock(registryLock);
    QString staging;
    for (const auto& [f, s] : state_->folders)
        if (f == folder)
            staging = s;
    if (staging.isEmpty()) {
        QByteArray name = QFile::encodeName(folder + QStringLiteral("/.veska-host-XXXXXX"));
        if (!::mkdtemp(name.data()))
            throw Error(say(state_->language, Message::WriteFailed)
                            .arg(target, i18n::systemErrorText(errno, state_->language)));
        staging = QFile::decodeName(name);
        state_->folders.emplace_back(folder, staging);
    }
    const QString staged = staging + u'/' + info.fileName();
    state_->files.push_back({target, staged});
    return staged;
}

void StagedOutputs::commit() {
    const std::lock_guard lock(registryLock);
    for (const State::File& file : state_->files)
        if (::rename(QFile::encodeName(file.staged).constData(),
                     QFile::encodeName(file.target).constData()) != 0)
            throw Error(say(state_->language, Message::WriteFailed)
                            .arg(file.target, i18n::systemErrorText(errno, state_->language)));
    state_->committed = true;
    for (const auto& [folder, staging] : state_->folders)
        QDir().rmdir(staging);
    state_->folders.clear();
}

} // namespace veska::host
