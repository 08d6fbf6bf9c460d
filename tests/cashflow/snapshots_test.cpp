// The user's store of report snapshots: what is kept reads back whole, each
// scope (database, login, companies, local company) sees only its own, old
// snapshots go, and every store that cannot be used is refused with the
// reason, leaving the store as it was.
#include "cashflow/snapshots.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

using namespace veska::cashflow;

namespace {

QDate march(int d) {
    return QDate(2024, 3, d);
}

Snapshot sample(const QString& login, double closing) {
    Snapshot s;
    s.scope = {QStringLiteral("/srv/erp.db"), login, {1, 5}, 0};
    s.from = march(1);
    s.to = march(31);
    s.baseDate = march(1);
    s.openingBalance = 1000.5;
    FlowLine a;
    a.first = a.last = march(4);
    a.recebimento = a.receita = 250.25;
    a.saldoDia = 250.25;
    a.saldoFinal = 1250.75;
    FlowLine b;
    b.first = b.last = march(6);
    b.despesa = 1250.75 - closing;
    b.pendente = 30;
    b.saldoDia = -b.despesa;
    b.saldoFinal = closing;
    s.lines = {a, b};
    s.documents = {
        {"titulo_receber:4711", "R", "DUP-10", "Cliente A", "A", march(4), march(2), 250.25},
        {"titulo_pagar:99", "D", "NF-99", "Fornecedor C", "N", march(6), march(6), 30},
    };
    return s;
}

class SnapshotStoreTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("user/snapshots.db")); }
    QTemporaryDir dir;
};

TEST_F(SnapshotStoreTest, KeepsASnapshotWholeAndReadsItBack) {
    SnapshotStore store(path());
    const Snapshot kept = sample(QStringLiteral("VESKA"), 50);
    const qint64 id = store.keep(kept);
    const Snapshot read = store.load(id);
    EXPECT_EQ(read.scope, kept.scope);
    EXPECT_EQ(read.from, kept.from);
    EXPECT_EQ(read.baseDate, kept.baseDate);
    EXPECT_EQ(read.openingBalance, 1000.5);
    EXPECT_TRUE(read.takenAt.isValid());
    ASSERT_EQ(read.lines.size(), 2u);
    EXPECT_EQ(read.lines[1].first, march(6));
    EXPECT_EQ(read.lines[1].saldoFinal, 50);
    EXPECT_EQ(read.lines[1].pendente, 30);
    ASSERT_EQ(read.documents.size(), 2u);
    EXPECT_EQ(read.documents[0].key, QStringLiteral("titulo_receber:4711"));
    EXPECT_EQ(read.documents[0].dataVencimento, march(2));
    EXPECT_EQ(read.documents[1].aprovacao, QStringLiteral("N"));
    EXPECT_EQ(read.documents[1].valor, 30);
}

// Runs keep tens of thousands of documents: however many, they come back
// whole and in their order, texts empty or not, dates there or not.
TEST_F(SnapshotStoreTest, KeepsManyDocumentsInTheirOrder) {
    SnapshotStore store(path());
    for (const int count : {1, 63, 64, 65, 150}) {
        SCOPED_TRACE(count);
        Snapshot kept = sample(QStringLiteral("VESKA"), 50);
        kept.documents.clear();
        for (int i = 0; i < count; ++i)
            kept.documents.push_back({QStringLiteral("titulo_receber:%1").arg(i),
                                      i % 2 ? QStringLiteral("R") : QStringLiteral("D"),
                                      i % 7 ? QStringLiteral("Nº %1").arg(i) : QString(),
                                      QStringLiteral("Razão %1").arg(count - i),
                                      QStringLiteral("A"), march(1 + i % 28),
                                      i % 5 ? march(1 + i % 20) : QDate(), i + 0.01 * i});
        const Snapshot read = store.load(store.keep(kept));
        ASSERT_EQ(read.documents.size(), kept.documents.size());
        for (std::size_t i = 0; i < kept.documents.size(); ++i) {
            const SnapshotDocument& a = read.documents[i];
            const SnapshotDocument& b = kept.documents[i];
            EXPECT_EQ(a.key, b.key);
            EXPECT_EQ(a.tipo, b.tipo);
            EXPECT_EQ(a.documento, b.documento.isNull() ? QStringLiteral("") : b.documento);
            EXPECT_EQ(a.entidade, b.entidade);
            EXPECT_EQ(a.dataFluxo, b.dataFluxo);
            EXPECT_EQ(a.dataVencimento, b.dataVencimento);
            EXPECT_EQ(a.valor, b.valor);
        }
    }
}

TEST_F(SnapshotStoreTest, KeepsNoPasswordAndIsTheUsersAlone) {
    SnapshotStore store(path());
    Snapshot s = sample(QStringLiteral("VESKA"), 5);
    s.scope.database = QStringLiteral("postgresql://veska:segredo@erp.local:5432/veska");
    store.keep(s);
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("segredo"));
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    // The same server without the password is the same scope.
    s.scope.database = QStringLiteral("postgresql://veska@erp.local:5432/veska");
    EXPECT_EQ(store.list(s.scope).size(), 1u);
}

TEST_F(SnapshotStoreTest, EachScopeSeesOnlyItsOwnSnapshotsNewestFirst) {
    {
        SnapshotStore store(path());
        store.keep(sample(QStringLiteral("VESKA"), 50));
        store.keep(sample(QStringLiteral("JPEREIRA"), 70));
        Snapshot other = sample(QStringLiteral("VESKA"), 90);
        other.scope.companies = {1};
        store.keep(other);
        store.keep(sample(QStringLiteral("VESKA"), 60));
    }
    SnapshotStore store(path()); // a later run opens the same file
    const auto veska = store.list(sample(QStringLiteral("VESKA"), 0).scope);
    ASSERT_EQ(veska.size(), 2u);
    EXPECT_EQ(veska[0].closingBalance, 60);
    EXPECT_EQ(veska[1].closingBalance, 50);
    EXPECT_GT(veska[0].id, veska[1].id);
    EXPECT_EQ(store.last(sample(QStringLiteral("JPEREIRA"), 0).scope)->lines.back().saldoFinal, 70);
    EXPECT_FALSE(store.last(sample(QStringLiteral("MSOUZA"), 0).scope).has_value());
}

TEST_F(SnapshotStoreTest, SnapshotsPastTheRetentionGoWhenANewOneIsKept) {
    SnapshotStore store(path(), 30);
    Snapshot old = sample(QStringLiteral("VESKA"), 10);
    old.takenAt = QDateTime::currentDateTime().addDays(-31);
    const qint64 oldId = store.keep(old);
    Snapshot recent = sample(QStringLiteral("VESKA"), 20);
    recent.takenAt = QDateTime::currentDateTime().addDays(-29);
    store.keep(recent);
    const auto kept = store.list(old.scope);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].closingBalance, 20);
    try {
        store.load(oldId);
        FAIL() << "an expired snapshot was still there";
    } catch (const SnapshotError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("não há a comparação"))) << e.what();
    }
}

// A store that cannot be used: each case prepares it, then opening or
// keeping must fail with its reason and leave the file as it was.
struct Unusable {
    const char* name;
    std::function<QString(const QString& folder)> prepare; // the store's path
    const char* reason;
};

QString writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

const Unusable kUnusable[] = {
    {"FolderUnderAFile",
     [](const QString& folder) {
         writeFile(folder + "/arquivo", "x");
         return folder + "/arquivo/sub/snapshots.db";
     },
     "não pode ser criada"},
    {"NotAStore",
     [](const QString& folder) {
         return writeFile(folder + "/snapshots.db", QByteArray(4096, 'x'));
     },
     "não é um arquivo de comparações"},
    {"AFolderInItsPlace",
     [](const QString& folder) {
         QDir().mkpath(folder + "/snapshots.db");
         return folder + "/snapshots.db";
     },
     "não é um arquivo de comparações"},
    {"WrittenByANewerVersion",
     [](const QString& folder) {
         const QString path = folder + "/snapshots.db";
         { SnapshotStore created(path); }
         sqlite3* db = nullptr;
         sqlite3_open(QFile::encodeName(path).constData(), &db);
         sqlite3_exec(db, "insert into versao values (2)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return path;
     },
     "versão mais nova"},
};

class UnusableStoreTest : public ::testing::TestWithParam<Unusable> {};

TEST_P(UnusableStoreTest, IsRefusedWithItsReason) {
    QTemporaryDir dir;
    const QString path = GetParam().prepare(dir.path());
    QFile before(path);
    const QByteArray bytes = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
    before.close();
    try {
        SnapshotStore store(path);
        store.keep(sample(QStringLiteral("VESKA"), 1));
        FAIL() << "the store was used";
    } catch (const SnapshotError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("A comparação não foi guardada: ")))
            << e.what();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().reason))) << e.what();
    }
    QFile after(path);
    EXPECT_EQ(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableStoreTest, ::testing::ValuesIn(kUnusable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SnapshotStoreTest, AStoreLockedByAnotherProgramIsRefusedAndLeftAlone) {
    { SnapshotStore created(path()); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        SnapshotStore store(path(), 90, veska::i18n::Language::English);
        store.keep(sample(QStringLiteral("VESKA"), 1));
        FAIL() << "kept into a locked store";
    } catch (const SnapshotError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("in use by another program"))) << e.what();
    }
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    SnapshotStore store(path());
    EXPECT_TRUE(store.list(sample(QStringLiteral("VESKA"), 0).scope).empty());
}

TEST_F(SnapshotStoreTest, AFullDiskKeepsNothingAndSaysWhy) {
    SnapshotStore store(path());
    const qint64 first = store.keep(sample(QStringLiteral("VESKA"), 1));
    Snapshot large = sample(QStringLiteral("VESKA"), 2);
    for (int i = 0; i < 20000; ++i)
        large.documents.push_back(large.documents.front());
    // The file may not grow: as on a full disk, the write comes up short.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = static_cast<rlim_t>(QFileInfo(path()).size() + 8192);
    setrlimit(RLIMIT_FSIZE, &small);
    QString message;
    try {
        store.keep(large);
    } catch (const SnapshotError& e) {
        message = e.message();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(message.contains(QStringLiteral("disco"))) << message.toStdString();
    const auto kept = store.list(large.scope);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].id, first);
}

// A store the user may not write: keeping fails with its reason and the file
// stays as it was. Root writes past file permissions, so as root the file is
// made immutable instead, which holds for root too.
TEST_F(SnapshotStoreTest, AStoreThatCannotBeWrittenIsRefusedAndLeftAlone) {
    const qint64 first = SnapshotStore(path()).keep(sample(QStringLiteral("VESKA"), 1));
    const bool root = geteuid() == 0;
    const auto chattr = [this](const char* flag) {
        return QProcess::execute(QStringLiteral("chattr"), {QString::fromLatin1(flag), path()});
    };
    if (root && chattr("+i") != 0)
        GTEST_SKIP() << "this file system cannot make a file immutable";
    const auto writable = qScopeGuard([&] {
        if (root)
            chattr("-i");
        else
            QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    });
    if (!root) {
        ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner));
    }
    QFile before(path());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    try {
        SnapshotStore store(path());
        store.keep(sample(QStringLiteral("VESKA"), 2));
        FAIL() << "kept into a store that cannot be written";
    } catch (const SnapshotError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("somente leitura"))) << e.what();
    }
    QFile after(path());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    // What it held is still there to compare with.
    EXPECT_EQ(SnapshotStore(path()).load(first).lines.back().saldoFinal, 1);
}

} // namespace
