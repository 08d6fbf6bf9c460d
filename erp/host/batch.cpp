#include "batch.h"
#include "hostsession.h"

#include "cashflow/rfluxocaixadorvel.h"
#include "controls/numedit.h"
#include "erp/routines/routines.h"
#include "platform/app/application.h"
#include "platform/data/query.h"
#include "platform/report/language.h"
#include "platform/sql/oracleformat.h"

#include <QCheckBox>
#include <QCommandLineParser>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>

namespace veska::host {

namespace {

std::optional<QDate> parseDate(const QString& text, const char* option, QString* error) {
    if (text.isEmpty())
        return std::nullopt;
    const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        *error = QStringLiteral("--%1: data inválida '%2' (use dd/mm/aaaa)")
                     .arg(QLatin1String(option), text);
    return d;
}

QString csvField(const data::Field& f) {
    if (f.isNull())
        return {};
    QString text;
    switch (f.dataType()) {
    case data::FieldType::Integer:
        text = QString::number(f.asInteger());
        break;
    case data::FieldType::Float:
        text = sql::numberToText(f.asFloat()).replace(QLatin1String(",."), QLatin1String("."));
        if (text.startsWith(u'.'))
            text.prepend(u'0');
        else if (text.startsWith(QLatin1String("-.")))
            text.insert(1, u'0');
        break;
    case data::FieldType::Date:
        text = f.asDate().toString(Qt::ISODate);
        break;
    case data::FieldType::DateTime: {
        const QDateTime dt = f.asDateTime();
        text = dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
    }
    default:
        text = f.asString();
    }
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        text = u'"' + text.replace(u'"', QLatin1String("\"\"")) + u'"';
    return text;
}

void writeCsv(data::Query& q, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString()));
    QStringList header;
    for (int c = 0; c < q.fieldCount(); ++c)
        header << q.field(c).fieldName();
    file.write((header.join(u',') + QStringLiteral("\r\n")).toUtf8());
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c)
            cells << csvField(q.field(c));
        file.write((cells.join(u',') + QStringLiteral("\r\n")).toUtf8());
    }
    if (!file.commit())
        throw Error(QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString()));
}

} // namespace

std::optional<BatchOptions> readBatchOptions(const QCommandLineParser& parser, QString* error) {
    BatchOptions o;
    const QString kind = parser.value(QStringLiteral("report"));
    if (kind != QLatin1String("synthetic") && kind != QLatin1String("analytic")) {
        *error = QStringLiteral("--report deve ser synthetic ou analytic");
        return std::nullopt;
    }
    o.analytic = kind == QLatin1String("analytic");
    o.from = parseDate(parser.value(QStringLiteral("from")), "from", error);
    o.to = parseDate(parser.value(QStringLiteral("to")), "to", error);
    o.baseDate = parseDate(parser.value(QStringLiteral("base-date")), "base-date", error);
    if (!error->isEmpty())
        return std::nullopt;
    for (const QString& code :
         parser.value(QStringLiteral("companies")).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int c = code.trimmed().toInt(&ok);
        if (!ok || c <= 0) {
            *error = QStringLiteral("--companies: código de empresa inválido '%1'").arg(code);
            return std::nullopt;
        }
        o.companies << c;
    }
    if (parser.isSet(QStringLiteral("local-company"))) {
        bool ok = false;
        o.localCompany = parser.value(QStringLiteral("local-company")).toInt(&ok);
        if (!ok || o.localCompany < 0) {
            *error = QStringLiteral("--local-company deve ser um código de empresa (0 para todas)");
            return std::nullopt;
        }
    }
    if (parser.isSet(QStringLiteral("opening-balance"))) {
        bool ok = false;
        o.openingBalance = parser.value(QStringLiteral("opening-balance")).toDouble(&ok);
        if (!ok) {
            *error = QStringLiteral(
                "--opening-balance deve ser um número (ponto como separador decimal)");
            return std::nullopt;
        }
    }
    o.receivables = parser.isSet(QStringLiteral("receivables"));
    o.payables = parser.isSet(QStringLiteral("payables"));
    o.supplyForecast = parser.isSet(QStringLiteral("supply-forecast"));
    o.cattleForecast = parser.isSet(QStringLiteral("cattle-forecast"));
    o.pdfPath = parser.value(QStringLiteral("pdf"));
    o.csvPath = parser.value(QStringLiteral("csv"));
    if (o.pdfPath.isEmpty() && o.csvPath.isEmpty()) {
        *error = QStringLiteral("informe --pdf ARQUIVO e/ou --csv ARQUIVO");
        return std::nullopt;
    }
    return o;
}

int runBatch(const BatchOptions& o) {
    try {
        if (!isServerAddress(o.databasePath) && !QFileInfo::exists(o.databasePath))
            throw Error(
                QStringLiteral("Banco de dados do ERP não encontrado: %1").arg(o.databasePath));
        data::Database::registerConnectionHook(QStringLiteral("erp-routines"),
                                               [](data::DbHandle& h) {
                                                   if (sqlite3* db = h.sqliteHandle())
                                                       erp::installSqliteRoutines(db);
                                               });
        data::Database erpDb;
        erpDb.setDatabaseName(QStringLiteral("Data_Base"));
        QStringList params{QStringLiteral("SERVER NAME=") + o.databasePath,
                           QStringLiteral("USER NAME=") + o.user};
        if (!o.password.isEmpty())
            params << QStringLiteral("PASSWORD=") + o.password;
        erpDb.setParams(params);
        erpDb.open();
        {
            data::Query company;
            company.setSql(QStringLiteral("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(:empresa); END;"));
            company.paramByName(QStringLiteral("empresa")).setAsFloat(o.company);
            company.execSQL();
        }
        report::setActiveLanguage(o.language);

        TF_RFluxoCaixaDorvel form;
        form.show(); // on the offscreen platform: the form's own defaults apply
        if (o.from)
            form.AdrockDateTimeEdit3->setDate(*o.from);
        if (o.to)
            form.AdrockDateTimeEdit2->setDate(*o.to);
        if (o.baseDate)
            form.AdrockDateTimeEdit1->setDate(*o.baseDate);
        if (o.localCompany >= 0) {
            form.setEmpresaLocal(o.localCompany);
            if (form.empresaLocal() != o.localCompany)
                throw Error(QStringLiteral("--local-company: a empresa %1 não está entre as "
                                           "permitidas ao usuário")
                                .arg(o.localCompany));
        }
        QStringList lines;
        for (int c : o.companies)
            lines << QString::number(c);
        form.edtEmpresa->setPlainText(lines.join(u'\n'));
        form.edtEmpresaExit();
        form.rbtAnalitico->setChecked(o.analytic);
        form.RadioButton1->setChecked(!o.analytic);
        form.rbtAnaliticoClick();
        const bool both = !o.receivables && !o.payables;
        form.ckbReceber->setChecked(both || o.receivables);
        form.ckbPagar->setChecked(both || o.payables);
        form.cbComprasSuprimentos->setChecked(o.supplyForecast);
        form.cbComprasGado->setChecked(o.cattleForecast);
        // What leaving the base date would compute, unless given.
        form.AdrockDateTimeEdit1Exit();
        if (o.openingBalance)
            form.NumEdit1->setValue(*o.openingBalance);

        if (!o.pdfPath.isEmpty()) {
            // The form prints to the printer; the printer writes this PDF.
            QTemporaryDir scratch;
            const QString partial = scratch.filePath(QStringLiteral("relatorio.pdf"));
            const QByteArray previous = qgetenv("VESKA_PRINTER_PDF");
            qputenv("VESKA_PRINTER_PDF", partial.toUtf8());
            std::exception_ptr failure;
            try {
                form.Impressao(form.B_Imprime);
            } catch (...) {
                failure = std::current_exception();
            }
            qputenv("VESKA_PRINTER_PDF", previous);
            if (failure)
                std::rethrow_exception(failure);
            QFile rendered(partial);
            QSaveFile target(o.pdfPath);
            if (!rendered.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly) ||
                target.write(rendered.readAll()) < 0 || !target.commit())
                throw Error(QStringLiteral("Não foi possível gravar %1").arg(o.pdfPath));
        }
        if (!o.csvPath.isEmpty()) {
            form.prepararRelatorio();
            data::Query& q = o.analytic ? form.Q_RelatorioAnalitico : form.Q_Relatorio;
            q.close();
            q.open();
            writeCsv(q, o.csvPath);
            q.close();
        }
        return 0;
    } catch (...) {
        std::fprintf(stderr, "veska-host: %s\n",
                     qPrintable(app::errorMessage(std::current_exception())));
        return 1;
    }
}

} // namespace veska::host
