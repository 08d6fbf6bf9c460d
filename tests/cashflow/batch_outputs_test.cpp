// veska-host's batch outputs never lose a file: a run that fails, is refused,
// is ended by a signal or outgrows the file size limit leaves the database
// and every earlier output byte for byte as they were and no stray file; a
// link as output is written through or refused, never replaced; what a killed
// run left behind is swept by the next run in the same folder.
//
// The runs that must be caught at a given point use the host's test-only
// stop (VESKA_HOST_TEST_STOP, erp/host/stagedoutputs.h): the run stops itself
// with SIGSTOP there, the case acts, then continues it.
#include "erp/host/batchmessages.h"
#include "erp/host/stagedoutputs.h"
#include "platform/error.h"
#include "tests/cashflow/cashflowfixture.h"
#include "tests/support/golden.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace veska::test;
using veska::i18n::Language;

namespace {

const QString kHost = QStringLiteral(VESKA_BINARY_DIR "/bin/veska-host");

// Returns nothing because ASSERT_TRUE needs a void function: a failed open records a failure and
// leaves only this helper, so the calling test goes on. The destructor of f flushes and closes, so
// the bytes are in place on return.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Every entry under a folder (hidden ones and those of its subfolders too):
// a file by a digest of its bytes, a link by where it leads, a folder as such.
using Snapshot = std::map<std::string, std::string>;
// Two snapshots compare with ==, so an added, missing or altered entry makes them differ. Names
// are relative to the folder, with subfolder entries written as "r.pdf/dentro". A folder with
// nothing in it gives an empty map.
Snapshot snapshot(const QString& folder) {
    Snapshot entries;
    // Hidden is needed to see the staging folders, whose names start with a dot; System brings in
    // pipes and links that lead nowhere.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const std::string name = QDir(folder).relativeFilePath(path).toStdString();
        // Must come before the folder and file tests, since isDir() and isFile() follow a link and
        // would describe what it leads to.
        if (info.isSymLink()) {
            entries[name] = "link to " + info.symLinkTarget().toStdString();
        } else if (info.isDir()) {
            entries[name] = "folder";
        } else if (!info.isFile()) {
            entries[name] = "special file"; // a pipe: opening it would wait for a writer
        } else {
            QFile f(path);
            entries[name] = f.open(QIODevice::ReadOnly)
                                ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                      .toHex()
                                      .left(16)
                                      .toStdString()
                                : "(unreadable)";
        }
    }
    return entries;
}

// Whether the process is stopped (state T in /proc/<pid>/stat).
bool isStopped(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The program name stands in parentheses and may itself hold spaces or a ')', so the state is
    // found from the last one. In "4242 (veska-host) T 1" that is index 16, and the state is at
    // 18, two further on. Without any ')' the result is -1 and the process counts as not stopped.
    const int end = text.lastIndexOf(')');
    return end > 0 && text.mid(end + 2, 1) == "T";
}

// Asks /proc every 2 ms for at most 60 seconds. A false return means the stop was not seen, so
// callers assert on it before they send signals or look at the staged files.
bool waitUntilStopped(QProcess& p) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        if (p.state() != QProcess::Running)
            return false;
        if (isStopped(p.processId()))
            return true;
        usleep(2000);
    }
    return false;
}

// Gives bare names, not paths: callers put out() around one to open it. Only direct children of
// the folder are listed, and Hidden is needed for the leading dot.
QStringList stagingFolders(const QString& folder) {
    return QDir(folder).entryList({".veska-host-*"}, QDir::Dirs | QDir::Hidden);
}

// How a run is started: limits and signals it inherits, where its standard
// output goes, and the point where it stops itself.
struct Launch {
    // The program name is not part of this list. Some tests fill the struct by position, as in
    // {args, RLIM_INFINITY, 0, {}, "staged"}, so the order of the fields matters.
    QStringList args;
    // RLIM_INFINITY leaves the inherited limit alone.
    rlim_t fileSizeLimit = RLIM_INFINITY;
    // Zero means that no signal is set to be ignored.
    int ignoredSignal = 0;
    QString standardOutputFile;
    QString stopAt; // staged | replacing
};

// Core dumps off, so that signals that dump leave no core file anywhere.
void start(QProcess& p, const Launch& launch, const QString& workingFolder) {
    // Tests pass a folder that starts out empty, so that anything dropped in the current directory
    // shows up there.
    p.setWorkingDirectory(workingFolder);
    if (!launch.standardOutputFile.isEmpty())
        p.setStandardOutputFile(launch.standardOutputFile);
    // The variable is added to a copy of the test's own environment, which the child otherwise
    // needs unchanged.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!launch.stopAt.isEmpty())
        env.insert("VESKA_HOST_TEST_STOP", launch.stopAt);
    p.setProcessEnvironment(env);
    // The modifier runs in the child between fork and exec, where little more than plain system
    // calls is allowed. Capturing two numbers by value keeps strings and other Qt objects out of
    // it.
    const rlim_t fsize = launch.fileSizeLimit;
    const int ignored = launch.ignoredSignal;
    p.setChildProcessModifier([fsize, ignored] {
        const struct rlimit noCore { 0, 0 };
        setrlimit(RLIMIT_CORE, &noCore);
        if (fsize != RLIM_INFINITY) {
            // Soft and hard limit are set alike, so that an unprivileged child cannot raise its
            // soft limit again. Limits survive exec and so reach the host.
            const struct rlimit limit { fsize, fsize };
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // An ignored signal stays ignored across exec, whereas a handler would be reset; this is
        // how nohup works too.
        if (ignored)
            signal(ignored, SIG_IGN);
    });
    p.start(kHost, launch.args);
    // Once the child has started, processId() is valid for the callers that watch or signal it.
    p.waitForStarted();
}

// The cases' set-up steps take the fixture, so its helpers are public.
class BatchOutputsTest : public ::testing::Test {
public:
    // SQLite keeps the data in a file at erp.path(), which the child opens through --db and the
    // tests can compare byte for byte.
    BatchOutputsTest() : erp(veska::sql::Engine::Sqlite) {}
    void SetUp() override {
        // The due days 6, 7, 12 and 13 fall within the range from day 4 to day 31 that report()
        // asks for.
        erp.exec({insert(Receivable{.id = 1, .vencimento = march(6), .numero = "R-1"}),
                  insert(Receivable{.id = 2, .vencimento = march(13), .valor = 1234.5}),
                  insert(Payable{.id = 1, .vencimento = march(7), .numero = "P-1"}),
                  insert(Payable{.id = 2, .vencimento = march(12), .valor = 30.25})});
        // The two folders are siblings, so a snapshot of one never includes the other, nor the
        // stdout.txt that a case may put beside them.
        QDir().mkpath(out());
        QDir().mkpath(cwd());
    }
    QString out(const QString& name = {}) const {
        return name.isEmpty() ? dir.filePath("out") : dir.filePath("out/" + name);
    }
    QString cwd() const { return dir.filePath("cwd"); }
    // The arguments shared by all runs come first and the outputs are appended, so tests differ
    // only in the files they ask for.
    QStringList report(const QStringList& outputs) const {
        return QStringList{"--db",       erp.path(),        "--report",
                           "analytic",   "--from",          "04/03/2024",
                           "--to",       "31/03/2024",      "--base-date",
                           "04/03/2024", "--local-company", "0"} +
               outputs;
    }
    // The three outputs of the cases, old files all of them.
    QStringList allThree() const {
        // The PDF stands last on purpose: cases that break a later target use r.pdf and expect the
        // CSV and the XLSX before it to keep their old bytes.
        return {"--csv", out("r.csv"), "--xlsx", out("r.xlsx"), "--pdf", out("r.pdf")};
    }
    // Each file gets different bytes, so a snapshot would also notice two outputs that had been
    // swapped.
    void writeOldOutputs() {
        writeFile(out("r.csv"), "antigo csv");
        writeFile(out("r.xlsx"), "antigo xlsx");
        writeFile(out("r.pdf"), "antigo pdf");
    }
    CashFlowFixture erp;
    // Removed with its contents when the test ends, which an immutable file would prevent; the
    // flag has to be cleared before then.
    QTemporaryDir dir;
};

// ------------------------------------------------------ what a run must not do

struct FailingRun {
    // Also read by the test loop: a name containing "immutable" or "another user" is skipped on a
    // machine that cannot make the case, so rewording one changes when it runs.
    const char* name;
    // Makes what the case needs under out() (the old outputs are there).
    std::function<void(BatchOutputsTest&)> prepare = nullptr;
    std::function<QStringList(BatchOutputsTest&)> outputs = nullptr; // default: all three
    // A "%1" left in the text is filled with the path of r.pdf when the case is checked. Only part
    // of the error line has to match.
    QString message;                                                 // empty: says nothing
    // Not looked at when signal is set; the signal number is then the expected code.
    int exitCode = 1;
    int signal = 0; // the run ends by this signal (sent while it is stopped at stopAt)
    // Empty lets the run go through without stopping, in which case whileStopped and signal have
    // no effect.
    const char* stopAt = "";
    // Done while the run is stopped; the entries it changes are left out of
    // the comparison.
    std::function<void(BatchOutputsTest&)> whileStopped = nullptr;
    // Names relative to out(), as in a snapshot; they are dropped from both the earlier and the
    // later one.
    QStringList touched;
    rlim_t fileSizeLimit = RLIM_INFINITY;
    // Gives the run a regular file as standard output, so that /dev/stdout and /proc/self/fd/1
    // lead to an ordinary file rather than a pipe and the refusal cannot rest on the file type.
    bool standardOutputToFile = false;
    // Runs once the process has ended, before the outputs are compared and before the next case
    // empties the folder.
    std::function<void(BatchOutputsTest&)> cleanup = nullptr;
};

// False covers a missing chattr, a lack of privilege and a file system without the flag alike,
// which lets callers use it to probe the machine. The exit code means something only after a
// normal exit, hence both checks.
bool setImmutable(const QString& path, bool on) {
    QProcess chattr;
    chattr.start("chattr", {on ? "+i" : "-i", path});
    return chattr.waitForFinished() && chattr.exitStatus() == QProcess::NormalExit &&
           chattr.exitCode() == 0;
}

// Makes one case for each listed signal, all sent while the run is stopped with its outputs
// staged. SIGKILL is absent because no process can catch it; the sweeping test below deals with
// it.
std::vector<FailingRun> signalCases() {
    // SIGRTMIN and SIGRTMAX may be function calls in the C library, so the table is filled at run
    // time and cannot be constexpr. The names are literals, so the pointers copied into the cases
    // stay valid.
    static const std::pair<int, const char*> catchable[] = {
        {SIGHUP, "SIGHUP"},     {SIGINT, "SIGINT"},           {SIGQUIT, "SIGQUIT"},
        {SIGILL, "SIGILL"},     {SIGABRT, "SIGABRT"},         {SIGFPE, "SIGFPE"},
        {SIGSEGV, "SIGSEGV"},   {SIGBUS, "SIGBUS"},           {SIGSYS, "SIGSYS"},
        {SIGPIPE, "SIGPIPE"},   {SIGALRM, "SIGALRM"},         {SIGTERM, "SIGTERM"},
        {SIGUSR1, "SIGUSR1"},   {SIGUSR2, "SIGUSR2"},         {SIGXCPU, "SIGXCPU"},
        {SIGXFSZ, "SIGXFSZ"},   {SIGVTALRM, "SIGVTALRM"},     {SIGPROF, "SIGPROF"},
        {SIGIO, "SIGIO"},       {SIGPWR, "SIGPWR"},           {SIGSTKFLT, "SIGSTKFLT"},
        {SIGRTMIN, "SIGRTMIN"}, {SIGRTMIN + 5, "SIGRTMIN+5"}, {SIGRTMAX, "SIGRTMAX"},
    };
    std::vector<FailingRun> cases;
    for (const auto& [sig, name] : catchable)
        cases.push_back({.name = name, .exitCode = -1, .signal = sig, .stopAt = "staged"});
    return cases;
}

// A first run without limits measures the outputs, and the table of cases is then built from those
// sizes. Each case starts from a fresh folder with old outputs, takes a snapshot, runs the host,
// disturbs it if asked, and compares folder, database and working folder with what they were.
TEST_F(BatchOutputsTest, AFailedRunLeavesEveryOutputAsItWas) {
    const QString shared = out("shared");
    // A limit that the CSV, the XLSX and the database's shared-memory file
    // (32 KiB) stay within and the PDF, written last, does not: a few pages.
    QStringList more;
    // Adds 200 rows due on days 5 to 24, all inside the report's range: id 100 gives day 5 and id
    // 119 day 24. They make the PDF long enough to pass the limit.
    for (int id = 100; id < 300; ++id)
        more << insert(Receivable{.id = id, .vencimento = march(5 + id % 20), .valor = id * 1.5});
    erp.exec(more);
    rlim_t fileSizeLimit = 40000;
    {
        QProcess p;
        start(p, {report(allThree())}, cwd());
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // The limit becomes the largest of 40000 and each size plus one. With a CSV of 9000 bytes
        // and an XLSX of 45000 it would be 45001, so both still fit.
        fileSizeLimit = std::max<rlim_t>({fileSizeLimit, rlim_t(QFileInfo(out("r.csv")).size()) + 1,
                                          rlim_t(QFileInfo(out("r.xlsx")).size()) + 1});
        // Without this the size limit case would have nothing to fail on.
        ASSERT_GT(rlim_t(QFileInfo(out("r.pdf")).size()), fileSizeLimit);
    }
    std::vector<FailingRun> cases = {
        {.name = "a link to /dev/stdout, which leads to a regular file",
         .prepare = [](BatchOutputsTest& t) { QFile::link("/dev/stdout", t.out("stdout.csv")); },
         .outputs =
             [](BatchOutputsTest& t) {
                 return QStringList{"--csv", t.out("stdout.csv")};
             },
         .message = "leva a um canal aberto do processo",
         .standardOutputToFile = true},
        {.name = "/dev/fd/1 itself",
         .outputs =
             [](BatchOutputsTest& t) {
                 // The valid PDF comes first, so the refusal of the second output must also leave
                 // r.pdf alone.
                 return QStringList{"--pdf", t.out("r.pdf"), "--csv", "/dev/fd/1"};
             },
         .message = "'/dev/fd/1' leva a um canal aberto",
         .standardOutputToFile = true},
        {.name = "a link into the process's descriptors",
         .prepare = [](BatchOutputsTest& t) { QFile::link("/proc/self/fd/1", t.out("fd1.csv")); },
         .outputs =
             [](BatchOutputsTest& t) {
                 return QStringList{"--csv", t.out("fd1.csv")};
             },
         .message = "leva a um canal aberto do processo",
         .standardOutputToFile = true},
        {.name = "a link that leads nowhere",
         .prepare = [](BatchOutputsTest& t) { QFile::link("nada.pdf", t.out("quebrado.pdf")); },
         .outputs =
             [](BatchOutputsTest& t) {
                 // Here too a good target goes before the bad one, and r.csv must keep its old
                 // bytes.
                 return QStringList{"--csv", t.out("r.csv"), "--pdf", t.out("quebrado.pdf")};
             },
         .message = "é um link que não leva a nenhum arquivo"},
        {.name = "links in a loop",
         .prepare =
             [](BatchOutputsTest& t) {
                 // The first argument is where the link leads and the second is the link. a.csv
                 // leads to b.csv and back, so following them never ends.
                 QFile::link("b.csv", t.out("a.csv"));
                 QFile::link("a.csv", t.out("b.csv"));
             },
         .outputs =
             [](BatchOutputsTest& t) {
                 return QStringList{"--csv", t.out("a.csv")};
             },
         .message = "não leva a nenhum arquivo"},
        {.name = "a link to a folder",
         .prepare =
             [](BatchOutputsTest& t) {
                 // The link is called .csv but leads to a folder, so a check of the name alone
                 // would not notice.
                 QDir().mkpath(t.out("pasta"));
                 QFile::link("pasta", t.out("pasta.csv"));
             },
         .outputs =
             [](BatchOutputsTest& t) {
                 return QStringList{"--csv", t.out("pasta.csv")};
             },
         .message = "não é um arquivo comum"},
        {.name = "a link to a pipe",
         .prepare =
             [](BatchOutputsTest& t) {
                 ::mkfifo(QFile::encodeName(t.out("fila")).constData(), 0600);
                 // Opening a pipe for writing waits until there is a reader, so a host that tried
                 // it would hang until the time limit below.
                 QFile::link("fila", t.out("fila.csv"));
             },
         .outputs =
             [](BatchOutputsTest& t) {
                 return QStringList{"--csv", t.out("fila.csv")};
             },
         .message = "não é um arquivo comum"},
        {.name = "another user's link in a shared folder",
         .prepare =
             [shared](BatchOutputsTest& t) {
                 // Mode 01777 is that of /tmp: everyone may write and the sticky bit is set.
                 // lchown then changes the owner of the link itself, not of r.csv behind it, and
                 // needs root.
                 QDir().mkpath(shared);
                 ::chmod(QFile::encodeName(shared).constData(), 01777);
                 QFile::link(t.out("r.csv"), shared + "/alheio.csv");
                 ::lchown(QFile::encodeName(shared + "/alheio.csv").constData(), 65534, 65534);
             },
         .outputs =
             [shared](BatchOutputsTest&) {
                 return QStringList{"--csv", shared + "/alheio.csv"};
             },
         .message = "é um link de outro usuário numa pasta compartilhada"},
        {.name = "a later target that is immutable",
         .prepare = [](BatchOutputsTest& t) { setImmutable(t.out("r.pdf"), true); },
         .message = "está protegido contra alterações",
         .cleanup = [](BatchOutputsTest& t) { setImmutable(t.out("r.pdf"), false); }},
        {.name = "a later target that cannot be replaced when its turn comes",
         .message = "não foi possível gravar '%1'", // the PDF, last of the three
         .stopAt = "replacing",
         .whileStopped =
             [](BatchOutputsTest& t) {
                 // A file cannot be renamed over a folder, and the entry inside keeps the folder
                 // from being removed as an empty one. Only r.pdf is listed as touched, so the CSV
                 // and the XLSX must end with their old bytes even if they had already been
                 // replaced.
                 QFile::remove(t.out("r.pdf"));
                 QDir().mkpath(t.out("r.pdf/dentro"));
             },
         .touched = {"r.pdf", "r.pdf/dentro"}},
        {.name = "a file larger than the file size limit",
         .message = QString("'%1' passaria do limite de tamanho de arquivo desta execução "
                            "(ulimit -f: %2 bytes)")
                        .arg("%1", QString::number(fileSizeLimit)),
         .fileSizeLimit = fileSizeLimit},
        {.name = "a file size limit too small for the database's work files",
         .message = "(ulimit -f: 20000 bytes) não comporta os arquivos de trabalho do banco de "
                    "dados",
         .fileSizeLimit = 20000},
    };
    for (FailingRun& c : signalCases())
        cases.push_back(std::move(c));

    // The cases lead the run to the machine's /dev/stdout: it must be what it
    // always is, never a file that a faulty run could be let write into.
    struct stat devStdout {};
    // lstat looks at the link itself where stat would follow it. The same test after each case
    // shows that the run did not put a file in the link's place.
    ASSERT_TRUE(::lstat("/dev/stdout", &devStdout) == 0 && S_ISLNK(devStdout.st_mode) &&
                QFile::symLinkTarget("/dev/stdout") == "/proc/self/fd/1")
        << "this machine's /dev/stdout is not the link to /proc/self/fd/1";
    const bool root = ::geteuid() == 0;
    // Sets the flag on a probe file and clears it again, as the file could not be removed
    // otherwise. The answer is worked out once and used for all cases.
    const bool chattrWorks = [&] {
        writeFile(out("probe"), "x");
        const bool works = setImmutable(out("probe"), true) && setImmutable(out("probe"), false);
        QFile::remove(out("probe"));
        return works;
    }();
    for (const FailingRun& c : cases) {
        const std::string name = c.name;
        if ((name.find("immutable") != std::string::npos && !chattrWorks) ||
            (name.find("another user") != std::string::npos && !root))
            continue; // the machine cannot make the case
        SCOPED_TRACE(c.name);
        // Clears away the links, pipes and folders of the case before; an immutable r.pdf must
        // have been released by its cleanup by now.
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        // Comes before prepare, which may change these files or link to them.
        writeOldOutputs();
        if (c.prepare)
            c.prepare(*this);
        const QByteArray database = fileBytes(erp.path());
        // Taken after prepare, so that the links and pipes it made are part of what must still be
        // there. Not const, because touched names are erased from it later.
        Snapshot before = snapshot(out());

        QProcess p;
        Launch launch{report(c.outputs ? c.outputs(*this) : allThree()), c.fileSizeLimit};
        launch.stopAt = QString::fromLatin1(c.stopAt);
        if (c.standardOutputToFile)
            launch.standardOutputFile = dir.filePath("stdout.txt");
        start(p, launch, cwd());
        ASSERT_TRUE(p.waitForStarted());
        if (!launch.stopAt.isEmpty()) {
            ASSERT_TRUE(waitUntilStopped(p)) << p.readAllStandardError().toStdString();
            // Shows that there was something to clean up at this point; otherwise the comparison
            // below could pass without testing it.
            EXPECT_FALSE(stagingFolders(out()).isEmpty()) << "stopped with its outputs staged";
            if (c.whileStopped)
                c.whileStopped(*this);
            // A signal sent to a stopped process stays pending until it is continued. Sending
            // SIGCONT first would let the run go on, and perhaps finish, before the signal came.
            if (c.signal)
                ::kill(static_cast<pid_t>(p.processId()), c.signal);
            ::kill(static_cast<pid_t>(p.processId()), SIGCONT);
        }
        // A run that hangs is killed after a minute, so that the checks below fail instead of the
        // whole suite waiting.
        if (!p.waitForFinished(60000))
            p.kill();
        p.waitForFinished();
        if (c.cleanup)
            c.cleanup(*this);

        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (c.signal) {
            EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
            // After a crash QProcess gives the signal number as exit code on Unix. For SIGTERM
            // that is 15 with CrashExit; a host that caught it and exited with 143 would fail
            // here.
            EXPECT_EQ(p.exitCode(), c.signal) << "ended by the signal itself";
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p.exitCode(), c.exitCode) << err.toStdString();
            EXPECT_TRUE(err.startsWith("veska-host: ")) << err.toStdString();
            EXPECT_EQ(err.count('\n'), 1) << "one line: " << err.toStdString();
            QString message = c.message;
            // Messages without a marker skip arg(), which would warn. The size limit text still
            // has its "%1" because it was built with a two-argument arg() that put "%1" back in
            // first place: '%2' became the number and the path goes in here.
            if (message.contains("%1"))
                message = message.arg(out("r.pdf"));
            EXPECT_TRUE(err.contains(message)) << err.toStdString();
        }
        Snapshot after = snapshot(out());
        // Erased on both sides because an entry may exist on one only: r.pdf/dentro appears during
        // the run and is not in the earlier snapshot. Erasing an absent name does nothing.
        for (const QString& name : c.touched) {
            before.erase(name.toStdString());
            after.erase(name.toStdString());
        }
        EXPECT_EQ(after, before) << "an output changed or a stray file was left";
        EXPECT_EQ(fileBytes(erp.path()), database) << "the database changed";
        // Would also show a core file or an output written to a relative path.
        EXPECT_TRUE(snapshot(cwd()).empty()) << "nothing left where the run started";
        struct stat st {};
        EXPECT_TRUE(::lstat("/dev/stdout", &st) == 0 && S_ISLNK(st.st_mode))
            << "/dev/stdout is still a link";
    }
}

// A run started with a signal ignored (nohup) keeps ignoring it; another
// signal still ends it with its outputs cleaned up.
TEST_F(BatchOutputsTest, ASignalIgnoredAtStartStaysIgnored) {
    writeOldOutputs();
    const auto before = snapshot(out());
    QProcess p;
    Launch launch{report(allThree())};
    launch.ignoredSignal = SIGHUP;
    // By this point the run has staged its outputs, so the signal that ends it leaves something to
    // clean up.
    launch.stopAt = "staged";
    start(p, launch, cwd());
    ASSERT_TRUE(waitUntilStopped(p));
    ::kill(static_cast<pid_t>(p.processId()), SIGHUP);
    ::kill(static_cast<pid_t>(p.processId()), SIGCONT);
    EXPECT_FALSE(p.waitForFinished(500)) << "SIGHUP ended a run that ignores it";
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    // The SIGHUP sent earlier must not be what ended the run, so the exact signal is checked and
    // not just the crash.
    EXPECT_EQ(p.exitCode(), SIGTERM);
    EXPECT_EQ(snapshot(out()), before);
}

// SIGKILL cannot be caught: the killed run's private folder stays until a
// later run stages in the same folder, which removes it, but never the
// folder of a run that is still alive.
TEST_F(BatchOutputsTest, ALaterRunSweepsWhatAKilledRunLeft) {
    writeOldOutputs();
    const auto before = snapshot(out());

    QProcess killed;
    start(killed, {report(allThree()), RLIM_INFINITY, 0, {}, "staged"}, cwd());
    ASSERT_TRUE(waitUntilStopped(killed));
    // Kept now because processId() returns 0 once the process has finished.
    const qint64 killedPid = killed.processId();
    ::kill(static_cast<pid_t>(killedPid), SIGKILL);
    // This also reaps the child; until then its pid would still exist as a zombie.
    ASSERT_TRUE(killed.waitForFinished(60000));
    const QStringList left = stagingFolders(out());
    // Three outputs in one folder share one staging folder. The assertion also guards the left[0]
    // below.
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].startsWith(QString(".veska-host-%1-").arg(killedPid)))
        << left[0].toStdString();
    EXPECT_FALSE(QDir(out(left[0])).isEmpty()) << "the killed run had written its outputs";

    QProcess alive;
    // This run stages in the same folder, so it may already sweep what the killed one left. The
    // test does not say which of the two later runs does so, only that it is done once both have
    // staged.
    start(alive, {report({"--csv", out("vivo.csv")}), RLIM_INFINITY, 0, {}, "staged"}, cwd());
    ASSERT_TRUE(waitUntilStopped(alive));
    // Picked by pid, so the result is the same whether or not the killed run's folder is still
    // there.
    const QStringList aliveFolders = QStringList(stagingFolders(out()))
                                         .filter(QString(".veska-host-%1-").arg(alive.processId()));
    ASSERT_EQ(aliveFolders.size(), 1);

    QProcess later;
    start(later, {report({"--csv", out("novo.csv")})}, cwd());
    ASSERT_TRUE(later.waitForFinished(60000));
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    EXPECT_EQ(stagingFolders(out()), aliveFolders) << "the dead run's folder is gone, the live "
                                                      "run's is still there";

    ::kill(static_cast<pid_t>(alive.processId()), SIGTERM);
    ::kill(static_cast<pid_t>(alive.processId()), SIGCONT);
    ASSERT_TRUE(alive.waitForFinished(60000));
    // The live run was ended before its commit, so vivo.csv must not exist and its staging folder
    // must be gone as well.
    auto after = snapshot(out());
    // A count of 1 proves that the later run did write its output.
    EXPECT_EQ(after.erase("novo.csv"), 1u);
    EXPECT_EQ(after, before) << "only the later run's output is new";
}

// ------------------------------------------------------ links written through

TEST_F(BatchOutputsTest, ALinkToAFileIsWrittenThrough) {
    // The same report written to a plain file gives the bytes that each linked file must receive.
    QProcess direct;
    start(direct, {report({"--csv", out("direto.csv")})}, cwd());
    ASSERT_TRUE(direct.waitForFinished(60000));
    ASSERT_EQ(direct.exitCode(), 0) << direct.readAllStandardError().toStdString();
    const QByteArray rows = fileBytes(out("direto.csv"));
    // A second temporary folder, so that a link and its file can lie in different folders and
    // leftovers can be looked for in both.
    QTemporaryDir elsewhere;

    struct Case {
        const char* name;
        QString link;    // the output given
        QString leadsTo; // the link as written
        QString file;    // the file that gets the rows
        // When given, a second link as a pair: its path, then where it leads.
        QStringList chain = {};
    };
    const Case cases[] = {
        {"beside its file", out("atalho.csv"), "real.csv", out("real.csv")},
        {"to a file in another folder", out("longe.csv"), elsewhere.filePath("longe.csv"),
         elsewhere.filePath("longe.csv")},
        {"through a second link",
         out("primeiro.csv"),
         "segundo.csv",
         out("final.csv"),
         {out("segundo.csv"), "final.csv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file must exist before the run, since a link that leads nowhere is refused.
        writeFile(c.file, "antigo");
        ASSERT_TRUE(QFile::link(c.leadsTo, c.link));
        if (!c.chain.isEmpty()) {
            ASSERT_TRUE(QFile::link(c.chain[1], c.chain[0]));
        }
        Snapshot folderBefore = snapshot(out()), elsewhereBefore = snapshot(elsewhere.path());

        QProcess p;
        start(p, {report({"--csv", c.link})}, cwd());
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(fileBytes(c.file), rows) << "the file the link leads to has the rows";
        // symLinkTarget() gives the first hop as an absolute path, so a relative leadsTo is
        // resolved against out() first: "segundo.csv" is expected as out("segundo.csv"), not as
        // final.csv behind it. An absolute leadsTo is left as it is.
        EXPECT_EQ(QFileInfo(c.link).symLinkTarget(),
                  QFileInfo(QDir(out()), c.leadsTo).absoluteFilePath())
            << "the link is still the same link";

        // Nothing else changed and nothing was left on either side.
        const std::string inFolder = QDir(out()).relativeFilePath(c.file).toStdString();
        // Seen from the folder it is not in, the file gets a name starting with "..", which no
        // snapshot holds, so erasing it does nothing. In the second case link and file are both
        // longe.csv, so the link's entry goes too; its target has been checked above.
        const std::string inElsewhere =
            QDir(elsewhere.path()).relativeFilePath(c.file).toStdString();
        Snapshot folderAfter = snapshot(out()), elsewhereAfter = snapshot(elsewhere.path());
        for (Snapshot* s : {&folderBefore, &folderAfter, &elsewhereBefore, &elsewhereAfter}) {
            s->erase(inFolder);
            s->erase(inElsewhere);
        }
        EXPECT_EQ(folderAfter, folderBefore);
        EXPECT_EQ(elsewhereAfter, elsewhereBefore);
    }
}

// ------------------------------------------------------ the commit in-process

// What changes between the writing and the commit is seen before any target
// is replaced.
TEST_F(BatchOutputsTest, EveryTargetIsCheckedBeforeAnyIsReplaced) {
    struct Case {
        const char* name;
        // Applied after both outputs are staged and before the commit.
        std::function<bool(BatchOutputsTest&)> change; // false: the machine cannot do it
        veska::host::Message message;
    };
    const Case cases[] = {
        {"the second target turned immutable",
         [](BatchOutputsTest& t) { return setImmutable(t.out("b.pdf"), true); },
         veska::host::Message::OutputProtected},
        {"the second target turned into a link elsewhere",
         [](BatchOutputsTest& t) {
             // The new link leads nowhere until c.pdf is written just after. writeFile returns
             // nothing, so the comma operator supplies the true.
             return QFile::remove(t.out("b.pdf")) && QFile::link("c.pdf", t.out("b.pdf")) &&
                    (writeFile(t.out("c.pdf"), "outro"), true);
         },
         veska::host::Message::OutputChanged},
        {"the second target turned into a folder",
         [](BatchOutputsTest& t) {
             return QFile::remove(t.out("b.pdf")) && QDir().mkpath(t.out("b.pdf"));
         },
         veska::host::Message::OutputNotAFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        writeFile(out("a.csv"), "antigo a");
        writeFile(out("b.pdf"), "antigo b");
        std::optional<QString> error;
        {
            // The inner scope ends the object's life before the checks below, so the staging
            // folder is looked for after its destructor has run.
            veska::host::StagedOutputs outputs(Language::English);
            for (const char* name : {"a.csv", "b.pdf"})
                outputs.write(out(name), [](const QString& path) { writeFile(path, "novo"); });
            // Nothing has been committed at this point, and leaving the scope discards what was
            // staged.
            if (!c.change(*this))
                continue;
            try {
                outputs.commit();
            } catch (const veska::Error& e) {
                error = e.message();
            }
        }
        // Needed only after the immutable case, where the next round could not empty the folder
        // otherwise. For the other changes its result does not matter and is ignored.
        setImmutable(out("b.pdf"), false);
        ASSERT_TRUE(error.has_value()) << "the commit went through";
        EXPECT_EQ(*error, veska::host::say(Language::English, c.message).arg(out("b.pdf")));
        // a.csv comes first and has nothing wrong with it, so a commit that checked each target
        // just before replacing it would have changed it by now.
        EXPECT_EQ(fileBytes(out("a.csv")), "antigo a") << "the first target was replaced";
        EXPECT_TRUE(stagingFolders(out()).isEmpty());
    }
}

// In a folder where everyone may write and the sticky bit is set, only the
// owner of a file (or of the folder) may replace it: refused before any work.
TEST_F(BatchOutputsTest, AnotherUsersFileInASharedFolderIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const QString shared = out("shared");
    // The temporary folder is open to its owner only, so it and out() are made passable below;
    // otherwise the other user could not reach the shared folder at all.
    QDir().mkpath(shared);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(out()).constData(), 0755);
    ::chmod(QFile::encodeName(shared).constData(), 01777);
    // Written while still root, so that both the file and the folder belong to root and not to the
    // user who asks next.
    writeFile(shared + "/dele.pdf", "de root");
    // Only the effective user changes; the real one stays root, which is what allows the way back.
    // Both answers are collected first and compared once root again.
    ASSERT_EQ(::seteuid(65534), 0);
    const QString theirs =
        veska::host::checkOutputTargets({shared + "/dele.pdf"}, {}, Language::English);
    // An empty answer means that the targets are accepted, even though this file does not exist
    // yet.
    const QString fresh =
        veska::host::checkOutputTargets({shared + "/meu.pdf"}, {}, Language::English);
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_EQ(theirs, veska::host::say(Language::English, veska::host::Message::OutputOfAnotherUser)
                          .arg(shared + "/dele.pdf"));
    EXPECT_EQ(fresh, "") << "a new file in the shared folder is the user's own";
}

// The private folder keeps new files and old ones apart, whatever the
// targets are called.
TEST_F(BatchOutputsTest, TargetsOfAnyNameAreReplacedTogether) {
    // Plain names that a staging area might use for itself, and one that matches the pattern of
    // the staging folders but is a file, which a sweep must not take away.
    const QStringList names{"new", "old", "previous", ".veska-host-1-x"};
    for (const QString& name : names)
        writeFile(out(name), "antigo " + name.toUtf8());
    {
        veska::host::StagedOutputs outputs(Language::Portuguese);
        for (const QString& name : names)
            outputs.write(out(name),
                          [&](const QString& path) { writeFile(path, "novo " + name.toUtf8()); });
        outputs.commit();
    }
    for (const QString& name : names)
        EXPECT_EQ(fileBytes(out(name)), "novo " + name.toUtf8()) << name.toStdString();
    // The snapshot lists hidden entries too, so a staging folder left behind would make five
    // instead of four.
    EXPECT_EQ(snapshot(out()).size(), std::size_t(names.size())) << "nothing else is left";
}

// A target that may be replaced but not given a second name (another user's
// file, under fs.protected_hardlinks; a FAT file system) keeps a copy of its
// old bytes instead.
TEST_F(BatchOutputsTest, AFileWithoutASecondNameIsStillReplaced) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    QFile limits("/proc/sys/fs/protected_hardlinks");
    // The kernel file holds "1" and a newline, hence the trimming. With any other value the hard
    // link might succeed and the copy would not be tried.
    if (!limits.open(QIODevice::ReadOnly) || limits.readAll().trimmed() != "1")
        GTEST_SKIP() << "links of another user's file are not refused here";
    // Mode 0777 without the sticky bit lets another user replace root's file here, unlike in the
    // shared folder of mode 01777 above.
    const QString open = out("aberta");
    QDir().mkpath(open);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(out()).constData(), 0755);
    ::chmod(QFile::encodeName(open).constData(), 0777);
    writeFile(open + "/dele.csv", "de root");
    std::optional<QString> error;
    ASSERT_EQ(::seteuid(65534), 0);
    // Any veska::Error is kept for later so that the test gets back to root before it checks the
    // outcome.
    try {
        veska::host::StagedOutputs outputs(Language::Portuguese);
        outputs.write(open + "/dele.csv", [](const QString& path) { writeFile(path, "novo"); });
        outputs.commit();
    } catch (const veska::Error& e) {
        error = e.message();
    }
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_FALSE(error) << error->toStdString();
    EXPECT_EQ(fileBytes(open + "/dele.csv"), "novo");
    EXPECT_TRUE(stagingFolders(open).isEmpty());
}

// What a writer throws names the target, not the private folder.
TEST_F(BatchOutputsTest, AWritersErrorNamesTheTarget) {
    QString message;
    {
        veska::host::StagedOutputs outputs(Language::Portuguese);
        try {
            outputs.write(out("r.csv"), [](const QString& path) {
                // The path in the text is the one handed to the writer, inside the private folder;
                // write() has to put the target's path there before the error reaches the test.
                throw veska::Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": disco "
                                                  "cheio")
                                       .arg(path));
            });
        } catch (const veska::Error& e) {
            message = e.message();
        }
    }
    EXPECT_EQ(
        message,
        QStringLiteral("Não foi possível gravar o arquivo \"%1\": disco cheio").arg(out("r.csv")));
    // Nothing was committed, so the folder is gone through the destructor alone.
    EXPECT_TRUE(stagingFolders(out()).isEmpty());
}

} // namespace
