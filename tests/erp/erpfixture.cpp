/*
 * Builds a temporary SQLite database with the ERP's schema and routines, fills it with known rows,
 * and runs statements whose results tests compare with expected ones. The constructor prepares the
 * connection and the schema, and loadFixture() adds the rows, so it must run before a test that
 * relies on them. SQL passed to exec() and query() may hold dates written as #dd/mm/yyyy#, which
 * become serial numbers before SQLite sees them. call() and query() share one runner that turns
 * the first value, or the engine's message, into an Outcome for expectOutcome() to judge. A failed
 * setup throws, while a failed routine comes back as data, because a case may expect it.
 */
#include "tests/erp/erpfixture.h"

#include "erp/routines/routines.h"
#include "erp/schema/schema.h"
#include "platform/sql/dateserial.h"
#include "platform/sql/sqlitesession.h"

#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>

namespace erp::test {

// Gives tests the number the database stores for a moment: noon on 5 March 2024 is 45356.5.
double serial(int year, int month, int day, int hour, int minute) {
    return veska::sql::toSerial(QDateTime(QDate(year, month, day), QTime(hour, minute)));
}

namespace {

// Replaces each date mark by its serial and copies the rest unchanged, so #05/03/2024# becomes
// 45356. The search knows nothing of SQL, so a mark inside a quoted text is replaced too.
QString expandDates(const QString& sql) {
    static const QRegularExpression marker(QStringLiteral("#(\\d\\d)/(\\d\\d)/(\\d{4})#"));
    QString out;
    qsizetype last = 0;
    for (auto it = marker.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        out += sql.mid(last, m.capturedStart() - last);
        // The mark has the day first, so the groups are taken in reverse for QDate. Whole days
        // have five digits here, within the six that QString::number keeps.
        out += QString::number(veska::sql::toSerial(
            QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt())));
        last = m.capturedEnd();
    }
    // Adds what follows the last mark, or the whole text when there was none.
    return out + sql.mid(last);
}

// The hand-made ERP of the routine tests. Amounts are chosen so that every
// expected value is a sum a reader can check.
const char* const kFixture = R"SQL(
INSERT INTO "veska_fis.empresa" (codigo_empresa, razao_social, cidade, uf) VALUES
  (1, 'Frigorífico Teste Ltda.', 'Goiânia', 'GO'),
  (2, 'Comércio Teste Ltda.', 'Araçatuba', 'SP'),
  (3, 'Exportadora Teste S.A.', 'Cuiabá', 'MT');
INSERT INTO "veska.usuario_empresa" (usuario, codigo_empresa) VALUES
  ('VESKA', 1), ('VESKA', 2), ('VESKA', 3), ('MSOUZA', 2);

INSERT INTO "veska_fin.feriado" (sequencial_feriado, data, codigo_empresa, descricao) VALUES
  (1, #04/03/2024#, 2, 'Aniversário de Araçatuba'),
  (2, #29/03/2024#, NULL, 'Sexta-feira Santa');

INSERT INTO "veska_fin.indice" (codigo_indice, sigla, descricao, moeda_local) VALUES
  (1, 'R$', 'Real', 1), (2, 'US$', 'Dólar comercial', 0), (3, '€', 'Euro', 0);
INSERT INTO "veska_fin.cotacao_indice" (codigo_indice, data, valor) VALUES
  (2, #01/03/2024#, 4.95), (2, #04/03/2024#, 4.98), (2, #05/03/2024#, 5.01);

INSERT INTO "veska_fin.conta_corrente"
  (sequencial_conta_corrente, codigo_empresa, descricao, codigo_indice, data_abertura, saldo_abertura)
VALUES (10, 1, 'Banco do Brasil c/c 1234-5', 1, #26/02/2024#, 1000);
INSERT INTO "veska_fin.saldo_conta" (sequencial_conta_corrente, data, valor_debito, valor_credito) VALUES
  (10, #26/02/2024#, 200, 500),
  (10, #27/02/2024#, 100, 0),
  (10, #01/03/2024#, 50.25, 1000.10);

INSERT INTO "veska_fin.pagamento_eletronico"
  (sequencial_pagamento, sequencial_conta_corrente, data_geracao, data_pagamento, situacao)
VALUES (1, 10, #01/03/2024#, #05/03/2024#, 'E'), (2, 10, #01/03/2024#, #06/03/2024#, 'G');

INSERT INTO "veska_fin.especie_titulo" (sequencial_especie_titulo, sigla, descricao) VALUES
  (3, 'DP', 'Duplicata'), (5, 'CH', 'Cheque');
INSERT INTO "veska_fin.cliente" (codigo_cliente, razao_social) VALUES
  (7, 'Açougue São José Ltda.'), (8, 'Supermercado Boa Vista Ltda.');
INSERT INTO "veska_fin.prorrogacao_automatica"
  (sequencial, codigo_empresa, sequencial_especie_titulo, codigo_cliente, dias)
VALUES (1, 1, NULL, NULL, 2), (2, 1, 5, NULL, 4), (3, 1, NULL, 7, 6);

INSERT INTO "veska_ger.empenho" (codigo_empenho, descricao, tipo, fluxo_caixa) VALUES
  (1, 'Vendas mercado interno', 'R', 1), (2, 'Fornecedores', 'D', 1);

INSERT INTO "veska_fin.titulo_receber"
  (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, data_emissao, data_vencimento, valor, data_cancelamento)
VALUES
  (1, 1, 1, '000001/01', 7, 3, 1, #01/02/2024#, #01/03/2024#, 1000.00, NULL),
  (2, 1, 1, '000002/01', 8, 3, 1, #01/02/2024#, #01/03/2024#, 500.00, #05/03/2024#),
  (3, 1, 1, '000003/01', 8, 3, 1, #01/02/2024#, #01/03/2024#, 100.00, NULL);
INSERT INTO "veska_fin.recebimento_titulo"
  (sequencial_recebimento, sequencial_titulo_receber, data, valor, valor_juros)
VALUES (1, 1, #04/03/2024#, 300.00, 0), (2, 1, #11/03/2024#, 200.50, 1.25), (3, 3, #01/03/2024#, 150.00, 0);

INSERT INTO "veska_mat.fornecedor" (codigo_fornecedor, razao_social, tipo) VALUES
  (50001, 'Embalagens Paraná Ltda.', 'M'), (50002, 'Banco Exportador S.A.', 'B');
INSERT INTO "veska_fin.titulo_pagar"
  (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, numero_titulo, codigo_fornecedor,
   sequencial_especie_titulo, data_emissao, data_vencimento, valor, codigo_indice,
   situacao_aprovacao, data_cancelamento)
VALUES
  (1, 1, 1, 'NF 1001', 50001, 3, #01/02/2024#, #01/03/2024#, 2000.00, 1, 'A', NULL),
  (2, 1, 1, 'ACC 77', 50002, 3, #01/02/2024#, #01/04/2024#, 1000.00, 2, 'A', NULL),
  (3, 1, 1, 'NF 1002', 50001, 3, #01/02/2024#, #01/03/2024#, 123.45, NULL, 'N', NULL),
  (4, 1, 1, 'NF 1003', 50001, 3, #01/02/2024#, #01/03/2024#, 99.90, 1, 'A', #20/02/2024#);
INSERT INTO "veska_fin.pagamento_titulo" (sequencial_pagamento, sequencial_titulo_pagar, data, valor)
VALUES (1, 1, #01/03/2024#, 500.00), (2, 2, #04/03/2024#, 250.00);
INSERT INTO "veska_fin.item_pagamento_eletronico"
  (sequencial_item, sequencial_pagamento, sequencial_titulo_pagar, valor)
VALUES (1, 1, 1, 100.10), (2, 1, 3, 200.20);

INSERT INTO "veska_fin.cheque_pre"
  (sequencial_cheque_pre, codigo_empresa, codigo_empresa_local, codigo_cliente,
   sequencial_especie_titulo, codigo_empenho, numero_cheque, data, vencimento, valor)
VALUES (1, 1, 1, 7, 5, 1, '000101', #01/03/2024#, #15/03/2024#, 800.00),
       (2, 1, 1, 8, 5, 1, '000102', #01/03/2024#, #20/03/2024#, 500.00);
INSERT INTO "veska_fin.baixa_cheque_pre" (sequencial_baixa, sequencial_cheque_pre, data, valor, tipo)
VALUES (1, 1, #15/03/2024#, 800.00, 'D'), (2, 2, #10/03/2024#, 200.00, 'R');

INSERT INTO "veska_fis.inconsistencia_pendente"
  (sequencial, usuario, codigo_empresa, data, chave, especie, documento, descricao_erro)
VALUES
  (1, 'VESKA', 1, #01/03/2024#, 101, 'NF Entrada', '1001', 'Conta contábil não informada para o empenho 2'),
  (2, 'VESKA', 1, #01/03/2024#, 102, 'NF Entrada', '1002', 'Centro de custo inativo'),
  (3, 'MSOUZA', 2, #01/03/2024#, 201, 'Título a Pagar', 'NF 9', 'Período contábil fechado');
)SQL";

} // namespace

// The folder is checked before a path is built in it, and the connection has its user and routines
// before the schema is created through it.
ErpDatabase::ErpDatabase(const QString& user) {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    path_ = dir_.filePath(QStringLiteral("erp.db"));
    db_ = openConnection(user);
    erp::createSqliteSchema(db_);
}

// sqlite3_close refuses with SQLITE_BUSY while a prepared statement is still alive, so this check
// also finds a statement that was never finalized. The body runs before the members are destroyed,
// so the file is closed before dir_ goes.
ErpDatabase::~ErpDatabase() {
    const int rc = sqlite3_close(db_);
    EXPECT_EQ(rc, SQLITE_OK) << "the connection did not close: " << sqlite3_errmsg(db_);
}

// Each call opens one more connection to the same file. SQLite keeps functions per connection, so
// the routines are installed on every one, and the user is set for that connection alone. The
// destructor closes only db_; a handle obtained by another call is the caller's to close.
sqlite3* ErpDatabase::openConnection(const QString& user) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path_.toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open the test database");
    // A test database needs no durability; without this each statement waits for the disk.
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    veska::sql::SqliteSession::of(db).user = user;
    erp::installSqliteRoutines(db);
    return db;
}

// Runs several statements in one go and stops at the first that fails; those before it stay done
// unless the text opened a transaction.
void ErpDatabase::exec(const QString& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, expandDates(sql).toUtf8().constData(), nullptr, nullptr, &message) !=
        SQLITE_OK) {
        // SQLite allocates the message and may leave it null. It is copied first, because it has
        // to be freed before the throw leaves the function.
        const std::string text = message ? message : "";
        sqlite3_free(message);
        throw std::runtime_error("fixture: " + text);
    }
}

// The amounts can be followed by hand. The first title of 1000.00 receives 300.00 and then 200.50,
// which leaves 499.50. Account 10 opens with 1000 and, with credits added and debits taken off,
// stands at 1300, then 1200, then 2149.85.
void ErpDatabase::loadFixture() {
    exec(QString::fromUtf8(kFixture));
}

namespace {

// Runs one statement and keeps only the first column of its first row. The value stays invalid
// both for a NULL and for a result with no rows, so the caller cannot tell these two apart.
Outcome run(sqlite3* db, const QString& sql, const QVariantList& args) {
    sqlite3_stmt* stmt = nullptr;
    Outcome outcome;
    // A failed prepare leaves stmt null, so there is nothing to finalize on this way out. Only the
    // first statement of the text is compiled.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        outcome.error = QString::fromUtf8(sqlite3_errmsg(db));
        return outcome;
    }
    // SQLite numbers its parameters from 1.
    int index = 1;
    for (const QVariant& arg : args) {
        switch (arg.typeId()) {
        // An empty QVariant is how a caller passes NULL.
        case QMetaType::UnknownType:
            sqlite3_bind_null(stmt, index);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            sqlite3_bind_int64(stmt, index, arg.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(stmt, index, arg.toDouble());
            break;
        case QMetaType::QByteArray: {
            // The bytes live only to the end of this case, while the statement reads them later in
            // the step. SQLITE_TRANSIENT makes SQLite take its own copy; the text below needs it
            // for the same reason.
            const QByteArray bytes = arg.toByteArray();
            sqlite3_bind_blob(stmt, index, bytes.constData(), static_cast<int>(bytes.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        // Types not listed above are bound as their text, so a bool arrives as 'true' or 'false'.
        // A date should be passed as the number from serial().
        default: {
            const QByteArray utf8 = arg.toString().toUtf8();
            sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                              SQLITE_TRANSIENT);
        }
        }
        ++index;
    }
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(stmt, 0)) {
        case SQLITE_INTEGER:
            outcome.value = static_cast<qlonglong>(sqlite3_column_int64(stmt, 0));
            break;
        case SQLITE_FLOAT:
            outcome.value = sqlite3_column_double(stmt, 0);
            break;
        case SQLITE_TEXT:
            // The pointer belongs to the statement and dies with it, so the text is copied before
            // the finalize below.
            outcome.value =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            break;
        // A NULL leaves the value invalid, and so does a blob, which has no case of its own.
        default:
            break;
        }
    } else if (rc != SQLITE_DONE) {
        outcome.error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    // Reached after a row, an empty result or an error alike; a statement left open would keep the
    // destructor from closing the connection.
    sqlite3_finalize(stmt);
    return outcome;
}

} // namespace

// Writes one mark per argument, so two arguments give SELECT "name"(?, ?) and none gives empty
// brackets. The values are bound, never written into the text. The quotes keep a routine name that
// has a dot in it in one piece.
Outcome ErpDatabase::call(const char* routine, const QVariantList& args) {
    QStringList marks;
    for (qsizetype i = 0; i < args.size(); ++i)
        marks << QStringLiteral("?");
    return run(db_,
               QStringLiteral("SELECT \"%1\"(%2)")
                   .arg(QString::fromUtf8(routine), marks.join(QStringLiteral(", "))),
               args);
}

// Decides by the case what to compare: an expected error first, then NULL, then text, then a
// number. An ASSERT here leaves only this function, so a test that loops over cases goes on with
// the next one.
void expectOutcome(const Outcome& got, const RoutineCase& want) {
    SCOPED_TRACE(want.name);
    if (want.errorContains) {
        EXPECT_TRUE(got.failed()) << "expected an error, got "
                                  << got.value.toString().toStdString();
        // Only a part of the message has to match, so a case can name the words that matter and
        // leave out the rest.
        EXPECT_TRUE(got.error.contains(QString::fromUtf8(want.errorContains)))
            << "error: " << got.error.toStdString();
        return;
    }
    ASSERT_FALSE(got.failed()) << got.error.toStdString();
    // An expected value left empty stands for NULL, and a zero or an empty text does not pass for
    // it.
    if (!want.expected.isValid()) {
        EXPECT_FALSE(got.value.isValid())
            << "expected NULL, got " << got.value.toString().toStdString();
        return;
    }
    ASSERT_TRUE(got.value.isValid()) << "expected a value, got NULL";
    if (want.expected.typeId() == QMetaType::QString) {
        EXPECT_EQ(got.value.toString().toStdString(), want.expected.toString().toStdString());
        return;
    }
    // Whole and real numbers are both compared as doubles, so 3 matches 3.0. The small tolerance
    // takes in the rounding of sums such as 1200 + 1000.10 - 50.25.
    EXPECT_NEAR(got.value.toDouble(), want.expected.toDouble(), 1e-9);
}

// For statements a test writes out in full: date marks are allowed and nothing is bound. As with
// call(), just the first value of the first row comes back.
Outcome ErpDatabase::query(const QString& sql) {
    return run(db_, expandDates(sql), {});
}

} // namespace erp::test
