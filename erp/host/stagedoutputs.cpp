#include "stagedoutputs.h"

#include "batchmessages.h"
#include "platform/error.h"
#include "platform/i18n/systemerrors.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <set>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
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

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

QString reasonOf(int error, i18n::Language language) {
    return i18n::systemErrorText(error, language);
}

// The file a path names, following links.
std::optional<FileId> fileId(const QString& path) {
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0)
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

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// The database file and the journals SQLite keeps beside it.
QStringList databaseFiles(const QString& database) {
    if (database.isEmpty())
        return {};
    return {database, database + QStringLiteral("-journal"), database + QStringLiteral("-wal"),
            database + QStringLiteral("-shm")};
}

// The device of /proc: its links (/proc/self/fd/1, where /dev/stdout leads)
// name a process's open descriptors, not files in a folder.
std::optional<dev_t> procDevice() {
    struct stat st {};
    if (::stat("/proc/self", &st) != 0)
        return std::nullopt;
    return st.st_dev;
}

// A folder that any user may write in and where only an entry's owner may
// remove it, such as /tmp.
bool isSharedFolder(const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

// The file a target leads to, links followed one by one, or why it is refused.
struct Resolved {
    QString file; // the target itself, or the file its links lead to
    std::optional<Message> refusal;
};

// What a link says, as written in it (relative or absolute).
QString linkText(const QString& path) {
    QByteArray buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlink(native(path).constData(), buffer.data(), buffer.size());
    return n <= 0 ? QString() : QFile::decodeName(buffer.left(n));
}

Resolved resolveTarget(const QString& target) {
    QString current = QFileInfo(target).absoluteFilePath();
    const std::optional<dev_t> proc = procDevice();
    // Linux follows at most 40 links in one path.
    for (int hop = 0; hop <= 40; ++hop) {
        struct stat st {};
        if (::lstat(native(current).constData(), &st) != 0) {
            if (hop == 0)
                return {current, std::nullopt}; // a new file; its folder is checked apart
            return {current, Message::OutputLinkBroken};
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!S_ISREG(st.st_mode))
                return {current, Message::OutputNotAFile};
            return {current, std::nullopt};
        }
        if (proc && st.st_dev == *proc)
            return {current, Message::OutputIsStream};
        // The rule the kernel applies when it follows links itself
        // (fs.protected_symlinks): in a shared folder, only a link of the
        // user or of the folder's owner is followed.
        struct stat folder {};
        if (::stat(native(folderOf(current)).constData(), &folder) == 0 && isSharedFolder(folder) &&
            st.st_uid != ::geteuid() && st.st_uid != folder.st_uid)
            return {current, Message::OutputLinkUntrusted};
        const QString link = linkText(current);
        if (link.isEmpty())
            return {current, Message::OutputLinkBroken};
        current = link.startsWith(u'/') ? link : folderOf(current) + u'/' + link;
    }
    return {current, Message::OutputLinkBroken};
}

// The file's attributes (chattr): immutable or append-only. Unknown attributes
// (a file system without them) count as none.
bool isProtected(const QString& path) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    int flags = 0;
    const bool known = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    return known && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL));
}

// Why `file` (no link, a regular file or none yet) cannot be replaced by a
// new file moved over it, or nothing.
std::optional<Message> whyNotReplaceable(const QString& file) {
    const QString folder = folderOf(file);
    if (::access(native(folder).constData(), W_OK | X_OK) != 0)
        return Message::OutputFolderClosed;
    if (isProtected(folder))
        return Message::OutputProtected;
    struct stat st {};
    if (::lstat(native(file).constData(), &st) != 0)
        return std::nullopt;
    if (isProtected(file))
        return Message::OutputProtected;
    // In a folder with the sticky bit only the file's owner, the folder's
    // owner or a privileged user may remove or replace it.
    struct stat dir {};
    if (::stat(native(folder).constData(), &dir) == 0 && (dir.st_mode & S_ISVTX) &&
        ::geteuid() != 0 && st.st_uid != ::geteuid() && dir.st_uid != ::geteuid())
        return Message::OutputOfAnotherUser;
    return std::nullopt;
}

} // namespace

QString checkOutputTargets(const QStringList& targets, const QString& databaseFile,
                           i18n::Language language) {
    std::vector<FileId> protectedIds;
    QStringList protectedPlaces;
    for (const QString& file : databaseFiles(databaseFile)) {
        if (const auto id = fileId(file))
            protectedIds.push_back(*id);
        protectedPlaces << placeOf(file);
    }
    std::vector<std::pair<QString, std::optional<FileId>>> seen;
    for (const QString& target : targets) {
        if (!QFileInfo(folderOf(target)).isDir())
            return say(language, Message::OutputFolderMissing).arg(target);
        const std::optional<FileId> id = fileId(target);
        const QString place = placeOf(target);
        if (protectedPlaces.contains(place) ||
            (id && std::find(protectedIds.begin(), protectedIds.end(), *id) != protectedIds.end()))
            return say(language, Message::OutputIsDatabase).arg(target);
        const Resolved resolved = resolveTarget(target);
        if (resolved.refusal)
            return say(language, *resolved.refusal).arg(target);
        const QString file = placeOf(resolved.file);
        for (const auto& [otherPlace, otherId] : seen)
            if (otherPlace == file || (id && otherId && *id == *otherId))
                return say(language, Message::SameOutputTwice).arg(target);
        if (const std::optional<Message> why = whyNotReplaceable(resolved.file))
            return say(language, *why).arg(target);
        seen.emplace_back(file, id);
    }
    return {};
}

// ---------------------------------------------------------------- staging

struct StagedOutputs::State {
    struct Folder {
        QString folder;    // where the targets are
        QString staging;   // the run's private folder in it
        int lock = -1;     // held while the run lives: a later run leaves the folder alone
        bool keep = false; // it holds an old file that could not be put back
    };
    struct File {
        QString target;   // as the user gave it
        QString file;     // the file replaced: the target, or where its links lead
        QString staged;   // the new file
        QString previous; // a second name of the old file, while the targets are replaced
        bool replaced = false;
    };
    std::vector<File> files;
    std::vector<Folder> folders;
    bool committed = false;
    i18n::Language language = i18n::Language::Portuguese;

    Folder& folderFor(const QString& target, const QString& folder);

    void removeStaged() {
        for (Folder& f : folders) {
            if (!f.keep)
                QDir(f.staging).removeRecursively();
            if (f.lock >= 0)
                ::close(f.lock);
        }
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

const QString kStagingPrefix = QStringLiteral(".veska-host-");

// Removes from `folder` the private folders of runs that ended without
// cleaning up (killed by SIGKILL, or a crash): their process is gone and
// nobody holds their lock. Only the user's own folders are touched.
void sweepDeadRuns(const QString& folder) {
    const QDir dir(folder);
    const QStringList names = dir.entryList({kStagingPrefix + QStringLiteral("*")},
                                            QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        bool ok = false;
        const pid_t pid = name.mid(kStagingPrefix.size()).section(u'-', 0, 0).toInt(&ok);
        if (!ok || pid <= 0 || pid == ::getpid())
            continue;
        if (::kill(pid, 0) == 0 || errno == EPERM)
            continue; // alive
        const QString path = dir.filePath(name);
        const int fd =
            ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // A process of another PID namespace still holds the lock of its own.
        // Old files in it are the only copy of a target's previous content
        // (a run killed while it replaced its targets): they stay.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && QDir(path + QStringLiteral("/old")).isEmpty())
            QDir(path).removeRecursively();
        ::close(fd);
    }
}

// Every signal whose default action ends the process and that a process may
// catch. SIGTRAP is left to debuggers; SIGKILL and SIGSTOP cannot be caught.
std::vector<int> terminationSignals() {
    std::vector<int> all{SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGABRT, SIGFPE,  SIGSEGV,
                         SIGBUS,  SIGSYS,  SIGPIPE,   SIGALRM, SIGTERM, SIGUSR1, SIGUSR2,
                         SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        all.push_back(sig);
    return all;
}

// Tests only (stagedoutputs.h): stops the run at the named point.
bool stopsAt(const char* point) {
    return qgetenv("VESKA_HOST_TEST_STOP") == point;
}

} // namespace

void interceptTerminationSignals() {
    sigset_t watched, blocked;
    sigemptyset(&watched);
    sigemptyset(&blocked);
    for (int sig : terminationSignals()) {
        struct sigaction action {};
        if (::sigaction(sig, nullptr, &action) != 0)
            continue;
        // Blocked, a file that outgrows the size limit fails with EFBIG and
        // leaves the signal pending on the writing thread (write() sees it).
        if (sig == SIGXFSZ)
            sigaddset(&blocked, sig);
        // A signal the run was started with ignored (nohup) stays ignored.
        if (action.sa_handler == SIG_IGN)
            continue;
        sigaddset(&watched, sig);
        sigaddset(&blocked, sig);
    }
    // Blocked here, and so in every thread started from now on: only the
    // watcher below takes them.
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    std::thread([watched] {
        int sig = 0;
        if (sigwait(&watched, &sig) != 0)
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

std::optional<qulonglong> fileSizeLimitReached() {
    sigset_t pending;
    if (sigpending(&pending) != 0 || sigismember(&pending, SIGXFSZ) != 1)
        return std::nullopt;
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, SIGXFSZ);
    const struct timespec now {};
    sigtimedwait(&one, nullptr, &now);
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return limit.rlim_cur;
}

StagedOutputs::StagedOutputs(i18n::Language language) : state_(std::make_shared<State>()) {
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

StagedOutputs::State::Folder& StagedOutputs::State::folderFor(const QString& target,
                                                              const QString& folder) {
    for (Folder& f : folders)
        if (f.folder == folder)
            return f;
    sweepDeadRuns(folder);
    QByteArray name = native(folder + u'/' + kStagingPrefix + QString::number(::getpid()) +
                             QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(name.data()))
        throw Error(say(language, Message::WriteFailed).arg(target, reasonOf(errno, language)));
    Folder made{folder, QFile::decodeName(name)};
    made.lock = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (made.lock >= 0)
        ::flock(made.lock, LOCK_EX | LOCK_NB);
    folders.push_back(made);
    // The new files and the second names of the old ones apart, so that no
    // target's name can meet another's.
    for (const char* part : {"/new", "/old"})
        if (::mkdir(native(made.staging + QLatin1String(part)).constData(), 0700) != 0)
            throw Error(say(language, Message::WriteFailed).arg(target, reasonOf(errno, language)));
    return folders.back();
}

QString StagedOutputs::stage(const QString& target) {
    const Resolved resolved = resolveTarget(target);
    if (resolved.refusal)
        throw Error(say(state_->language, *resolved.refusal).arg(target));
    const std::lock_guard lock(registryLock);
    const State::Folder& folder = state_->folderFor(target, folderOf(resolved.file));
    const QString staged =
        folder.staging + QStringLiteral("/new/") + QFileInfo(resolved.file).fileName();
    state_->files.push_back({target, resolved.file, staged, {}});
    return staged;
}

void StagedOutputs::write(const QString& target,
                          const std::function<void(const QString&)>& writer) {
    writeTogether({target}, [&writer](const QStringList& staged) { writer(staged.first()); });
}

void StagedOutputs::writeTogether(const QStringList& targets,
                                  const std::function<void(const QStringList&)>& writer) {
    QStringList staged;
    for (const QString& target : targets)
        staged << stage(target);
    // A write past RLIMIT_FSIZE fails with EFBIG and leaves SIGXFSZ pending
    // on this thread, where interceptTerminationSignals() blocks it. The
    // writers do not all see the failure: a write cut short at the limit
    // counts as done for Qt's file devices, so a PDF could end truncated
    // with no error. The pending signal tells.
    fileSizeLimitReached();
    std::optional<QString> failure;
    try {
        writer(staged);
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const Error*>(&e);
        failure = error ? error->message() : QString::fromUtf8(e.what());
    }
    if (const std::optional<qulonglong> limit = fileSizeLimitReached()) {
        // Of files written together, the one that reached the limit: the
        // one its writer's error names, else one that is that large (a
        // writer that fails may have removed its file).
        const auto reached = [&](qsizetype i) {
            return (failure && failure->contains(staged[i])) ||
                   QFileInfo(staged[i]).size() >= qint64(*limit);
        };
        QString grown = targets.first();
        for (qsizetype i = 0; i < targets.size(); ++i)
            if (reached(i)) {
                grown = targets[i];
                break;
            }
        throw Error(say(state_->language, Message::FileTooLarge).arg(grown).arg(*limit));
    }
    if (failure) {
        for (qsizetype i = 0; i < targets.size(); ++i) {
            failure->replace(staged[i], targets[i]);
            failure->replace(folderOf(staged[i]), folderOf(targets[i]));
        }
        throw Error(*failure);
    }
}

void StagedOutputs::commit() {
    if (stopsAt("staged")) {
        ::raise(SIGSTOP);
        for (;;)
            ::pause();
    }
    const std::lock_guard lock(registryLock);
    State& s = *state_;
    const auto failed = [&s](Message message, const State::File& file) {
        return Error(say(s.language, message).arg(file.target));
    };
    // Every target still leads where it did, and may be replaced.
    for (const State::File& file : s.files) {
        const Resolved resolved = resolveTarget(file.target);
        if (resolved.refusal)
            throw failed(*resolved.refusal, file);
        if (resolved.file != file.file)
            throw failed(Message::OutputChanged, file);
        if (const std::optional<Message> why = whyNotReplaceable(file.file))
            throw failed(*why, file);
    }
    // A second name of each old file, in the private folder beside it: the
    // old file survives its replacement until every target is replaced.
    for (State::File& file : s.files) {
        struct stat st {};
        if (::lstat(native(file.file).constData(), &st) != 0)
            continue;
        file.previous = QFileInfo(folderOf(file.staged)).path() + QStringLiteral("/old/") +
                        QFileInfo(file.staged).fileName();
        if (::link(native(file.file).constData(), native(file.previous).constData()) == 0)
            continue;
        // Some file systems (FAT, some network ones) have no second names, and
        // fs.protected_hardlinks refuses one of another user's file: a copy
        // of its bytes serves to put it back.
        const int error = errno;
        if (!QFile::copy(file.file, file.previous)) {
            file.previous.clear();
            throw Error(say(s.language, Message::WriteFailed)
                            .arg(file.target, reasonOf(error, s.language)));
        }
    }
    if (stopsAt("replacing"))
        ::raise(SIGSTOP);
    for (State::File& file : s.files) {
        if (::rename(native(file.staged).constData(), native(file.file).constData()) == 0) {
            file.replaced = true;
            continue;
        }
        QString message =
            say(s.language, Message::WriteFailed).arg(file.target, reasonOf(errno, s.language));
        // Put back what this commit replaced, the last first.
        for (auto done = s.files.rbegin(); done != s.files.rend(); ++done) {
            if (!done->replaced)
                continue;
            const int put = done->previous.isEmpty() ? ::unlink(native(done->file).constData())
                                                     : ::rename(native(done->previous).constData(),
                                                                native(done->file).constData());
            if (put == 0)
                continue;
            const int error = errno;
            message += QStringLiteral("; ") +
                       say(s.language, Message::NotPutBack)
                           .arg(done->target, reasonOf(error, s.language), done->previous);
            for (State::Folder& f : s.folders)
                if (done->staged.startsWith(f.staging + u'/'))
                    f.keep = f.keep || !done->previous.isEmpty();
        }
        throw Error(message);
    }
    s.committed = true;
    for (State::Folder& f : s.folders) {
        QDir(f.staging).removeRecursively();
        if (f.lock >= 0)
            ::close(f.lock);
    }
    s.folders.clear();
}

} // namespace veska::host
