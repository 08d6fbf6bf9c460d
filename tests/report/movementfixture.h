#pragma once
// The movements fixture of the engine's tests: a SQLite table of documents
// over a few days, a report in millimetres on A4, and the plain list and the
// day group most cases lay out on it.
#include "reporttestsupport.h"

#include "platform/report/report.h"
#include "tests/support/sqlquerypipeline.h"

#include <gtest/gtest.h>

#include <memory>

namespace reporttest {

using namespace veska::report;
using veska::test::SqlQueryPipeline;

// Movements of a few days: one row per document.
class ReportMovement : public ::testing::Test {
protected:
    void SetUp() override {
        db.exec("create table movimento (data real, documento text, valor real, "
                "observacao text, ordem integer, secao text)");
        report.setUnits(Units::Millimetres);
        report.setPaperSize(PaperSize::A4);
        report.setMargins(10, 10, 10, 10);
        report.setPrintDateTime(QDateTime(QDate(2024, 3, 8), QTime(9, 30, 5)));
    }

    void addRows(const std::vector<QVariantList>& rows) {
        db.insert("movimento", {"data", "documento", "valor", "observacao", "ordem", "secao"},
                  rows);
    }

    // Rows for `days` days from 04/03/2024 with `perDay` documents each.
    void addDays(int days, int perDay) {
        std::vector<QVariantList> rows;
        for (int d = 0; d < days; ++d)
            for (int i = 0; i < perDay; ++i)
                rows.push_back({serial(QDate(2024, 3, 4).addDays(d)),
                                QString("DOC-%1-%2").arg(d + 1).arg(i + 1), 100.0 * (i + 1),
                                QString(), 1, QString()});
        addRows(rows);
    }

    void usePipeline(const QString& sql = "select * from movimento order by data, documento") {
        pipeline = std::make_unique<SqlQueryPipeline>(db.database(), sql);
        pipeline->setFieldType("DATA", FieldType::Date);
        report.setPipeline(pipeline.get());
    }

    // A plain list: page header title, one detail line per document, page
    // footer with the page count.
    void plainList(qreal detailHeight = 5) {
        layOutPlainList(report, "Movimento", "DOCUMENTO", 40, detailHeight);
    }

    Group& dayGroup() {
        Group& day = report.addGroup("dia", "DATA");
        day.header().setHeight(6);
        day.header().addDBText("diaTitulo", "DATA", {0, 0, 40, 5});
        day.footer().setHeight(6);
        auto* total = day.footer().addDBCalc("totalDia", "VALOR", {150, 0, 40, 5});
        total->setDisplayFormat("#,0.00;-#,0.00");
        total->setResetGroup(&day);
        return day;
    }

    static int pageOf(const std::vector<Page>& pages, const QString& text) {
        for (const Page& page : pages)
            if (page.findText(text))
                return page.number;
        return 0;
    }

    SqliteDatabase db;
    std::unique_ptr<SqlQueryPipeline> pipeline;
    Report report;
};

} // namespace reporttest
