/*
 * Lets the user pick a row of the caller's SELECT, ordered by OrderField at the start, and returns
 * one of its values. Open runs the query and prepares the panel before the modal loop; a search
 * goes through searchAndAccept, whose outcome tells focusGridAfter what to do. A ROWID field stays
 * in the query so that it can be the result, but is kept out of the grid and the column list.
 */
#include "pesquisaglobal5.h"

#include "ui_pesquisaglobal5.h"

#include "lookup/datatableview.h"
#include "lookup/lookupquery.h"
#include "lookup/querycomposition.h"
#include "platform/app/application.h"

#include <QMenu>

using namespace veska::lookup;

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

bool isRowId(const QString& fieldName) {
    return fieldName.toUpper() == QLatin1String("ROWID");
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : SingleChoiceDialog(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal5>()) {
    setUpSingleChoice(*ui, QStringLiteral("F_PesquisaGlobal5"));
    // Set before the first opening and run after each one, since hiding the field once would not
    // cover the fields of a later opening.
    Query.afterOpen = [this](veska::data::Query&) { QueryAfterOpen(); };
    DataTableView* grid = DBGrid1();
    wire(localizaWiring(this, *ui, grid));

    setUpFrame(QSize(540, 438), ui->Panel1, grid);
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField) {
    const ClosedAtEnd closedAtEnd{Query};

    reopenWith(Query, outerQueryGlobal5(SQL, OrderField));
    DBGrid1()->fitColumnsToContent();

    const bool wordSearch = Style == pgWordSearch;
    ui->B_Localiza->setVisible(wordSearch);
    ui->Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        const QStringList names = Query.fieldNames();
        searchPanelOf(*ui).offer(names, DefaultField - 1, DefaultOperator - 1);
        int rowId = -1;
        for (int i = 0; i < names.size(); ++i)
            if (isRowId(names.at(i)))
                rowId = i;
        // Removed only after the default is selected, because DefaultField counts the ROWID too.
        // With ROWID, CODE, NAME a DefaultField of 3 selects entry 2, NAME, before the first entry
        // goes.
        removeEntry(ui->ComboBox1, rowId);
    }
    // Must be set before chooseValue, as FormShow reads it to place the focus.
    wordSearch_ = wordSearch;

    return chooseValue(Query, ResultField);
}

void TF_PesquisaGlobal5::QueryAfterOpen() {
    for (int i = 0; i < Query.fieldCount(); ++i)
        if (isRowId(Query.field(i).fieldName()))
            Query.field(i).setVisible(false);
}

void TF_PesquisaGlobal5::FormShow() {
    if (wordSearch_) {
        ui->Word_Search->setFocus();
        ui->Word_Search->selectAll();
    } else {
        DBGrid1()->setFocus();
    }
}

SearchOutcome TF_PesquisaGlobal5::B_LocalizaClick() {
    return searchAndAccept(Query, searchPanelOf(*ui));
}

void TF_PesquisaGlobal5::Localizar1Click() {
    focusGridAfter(B_LocalizaClick(), DBGrid1());
}
