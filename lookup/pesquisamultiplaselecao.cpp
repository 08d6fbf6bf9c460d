/*
 * Lets the user search a caller's SELECT in a modal grid, tick rows and get one field of each
 * back. The constructor wires form, grid and query once; Open then writes the query text, binds
 * the grid columns to the fields and blocks in showModal, while the click handlers search on the
 * same QueryConsulta. The query has to stay open until the result is built, because the table
 * model gives blank cells for an inactive one.
 */
#include "pesquisamultiplaselecao.h"

#include "ui_pesquisamultiplaselecao.h"

#include "lookup/datatableview.h"
#include "lookup/lookupgrid.h"
#include "lookup/lookupquery.h"
#include "lookup/querycomposition.h"
#include "platform/app/application.h"
#include "platform/error.h"

#include <QMenu>

using namespace veska::lookup;

TF_PesquisaMultiplaSelecao* F_PesquisaMultiplaSelecao = nullptr;

namespace {

// The grid has exactly this many columns: the tick column and nine more.
constexpr int kGridColumns = 10;

} // namespace

TF_PesquisaMultiplaSelecao::TF_PesquisaMultiplaSelecao(QWidget* parent)
    : LookupDialog(parent), ui(std::make_unique<Ui::TF_PesquisaMultiplaSelecao>()) {
    setUpForm(*ui, QStringLiteral("F_PesquisaMultiplaSelecao"), QueryConsulta,
              QStringLiteral("QueryConsulta"));

    DataTableView* view = cxGrid1DBTableView1();
    showQueryWithTicks(*view, QueryConsulta, kGridColumns);

    wire(localizaWiring(this, *ui, view, &QueryConsulta));

    setUpFrame(QSize(620, 440), ui->Panel1, ui->cxGrid1);
}

// Defined here, where the generated Ui class is complete, because unique_ptr needs the full type
// to delete it.
TF_PesquisaMultiplaSelecao::~TF_PesquisaMultiplaSelecao() = default;

LookupGrid* TF_PesquisaMultiplaSelecao::cxGrid1() const {
    return ui->cxGrid1;
}

DataTableView* TF_PesquisaMultiplaSelecao::cxGrid1DBTableView1() const {
    return ui->cxGrid1->view();
}

std::optional<QStringList> TF_PesquisaMultiplaSelecao::Open(const QString& SQL, int ResultField,
                                                            int DefaultField, int DefaultOperator,
                                                            const QString& OrderField) {
    const ClosedAtEnd closedAtEnd{QueryConsulta};
    reopenWith(QueryConsulta, outerQueryMultipla(SQL, OrderField));

    ui->B_Localiza->show();
    ui->Panel1->show();
    Pesquisar1->setEnabled(true);

    QueryTableModel* model = cxGrid1DBTableView1()->tableModel();
    const QStringList names = QueryConsulta.fieldNames();
    fillColumnList(ui->ComboBox1, names);
    int selEntry = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).toUpper() == QLatin1String("SEL"))
            selEntry = i;
        // Field and column numbers are the same, so fields 0 to 9 fit and an eleventh, at i = 10,
        // stops here before the dialog appears.
        if (i >= kGridColumns)
            throw veska::Error(QStringLiteral("Índice de lista fora dos limites (%1)").arg(i));
        model->bindColumn(i, i);
    }
    for (int c = 0; c < kGridColumns; ++c)
        model->setColumnVisible(c, c < names.size());
    // An empty caption still counts as set: headerData returns it in place of the field's own
    // label.
    model->setColumnCaption(0, QString());
    cxGrid1DBTableView1()->proxy()->clearFilters();
    cxGrid1DBTableView1()->fitColumnsToContent();

    // DefaultField counts the caller's columns from 1, and SEL is entry 0
    // until it is removed: the selection then stays on the caller's column.
    selectEntry(ui->ComboBox1, DefaultField);
    removeEntry(ui->ComboBox1, selEntry);
    // DefaultOperator counts from 1 and list entries from 0, so 3 picks entry 2.
    selectEntry(ui->ComboBox2, DefaultOperator - 1);

    if (showModal() != QDialog::Accepted)
        return std::nullopt;

    QStringList result;
    QueryConsulta.first();
    // This counts the query's rows, not the shown ones: a single row left by a header filter out
    // of many still needs its tick.
    if (QueryConsulta.recordCount() == 1) {
        result << fieldTextAt(QueryConsulta, 0, ResultField);
    } else {
        for (int row : cxGrid1DBTableView1()->shownSourceRows())
            if (model->cellText(row, 0) == QLatin1String("1"))
                result << fieldTextAt(QueryConsulta, row, ResultField);
    }
    return result;
}

void TF_PesquisaMultiplaSelecao::FormShow() {
    ui->Word_Search->setFocus();
    ui->Word_Search->selectAll();
}

SearchOutcome TF_PesquisaMultiplaSelecao::B_LocalizaClick() {
    return searchAndAccept(QueryConsulta, searchPanelOf(*ui));
}

// The search runs first, as the argument, and its outcome is handed to the focus step.
void TF_PesquisaMultiplaSelecao::Localizar1Click() {
    focusGridAfter(B_LocalizaClick(), cxGrid1DBTableView1());
}
