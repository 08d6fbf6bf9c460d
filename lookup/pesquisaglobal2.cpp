/*
 * Opens the caller's SELECT inside an outer query, lets the user narrow the rows from a search
 * panel and returns one field of the chosen row. Open runs the query before the dialog appears,
 * because the panel's column list is filled from the field names of the open query. Later searches
 * change the text, open it again and note whether rows came back, which decides where the focus
 * goes.
 */
#include "pesquisaglobal2.h"

#include "ui_pesquisaglobal2.h"

#include "lookup/datatableview.h"
#include "lookup/lookupquery.h"
#include "lookup/querycomposition.h"
#include "platform/app/application.h"

#include <QMenu>

using veska::app::Cursor;
using veska::app::CursorGuard;
using namespace veska::lookup;

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : SingleChoiceDialog(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal2>()) {
    setUpSingleChoice(*ui, QStringLiteral("F_PesquisaGlobal2"));
    DataTableView* grid = DBGrid1();

    wire({.pesquisar1Caption = QStringLiteral("&Pesquisar"),
          .searchBoxItemCaption = QStringLiteral("&Localizar"),
          .grid = grid,
          .searchBox = ui->Word_Search,
          .searchButton = ui->B_Pesquisa,
          .search = [this] { B_PesquisaClick(); },
          .searchBoxSearch = [this] { Localizar1Click(); }});

    setUpFrame(QSize(705, 440), ui->Panel1, grid);
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style) {
    const ClosedAtEnd closedAtEnd{Query};

    reopenWith(Query, outerQueryGlobal2(SQL));
    DBGrid1()->fitColumnsToContent();

    const bool wordSearch = Style == pgWordSearch;
    ui->Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    // The caller counts from 1 and the lists from 0: DefaultField 2 selects entry 1, the second
    // column.
    if (wordSearch)
        searchPanelOf(*ui).offer(Query.fieldNames(), DefaultField - 1, DefaultOperator - 1);

    return chooseValue(Query, ResultField);
}

void TF_PesquisaGlobal2::FormShow() {
    // isVisibleTo goes by the panel's own setting from Open, whether or not the form itself is on
    // screen yet.
    if (ui->Word_Search->isVisibleTo(this) && ui->Word_Search->isEnabled())
        ui->Word_Search->setFocus();
    else
        DBGrid1()->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick() {
    CursorGuard hourglass(Cursor::HourGlass);
    searchPanelOf(*ui).narrow(Query);
    Query.open();
    noteSearchResult(Query);
}

void TF_PesquisaGlobal2::Localizar1Click() {
    B_PesquisaClick();
    // Relies on the result noted by the search just run; with no rows the focus stays put.
    if (!searchFoundNothing())
        DBGrid1()->setFocus();
}
