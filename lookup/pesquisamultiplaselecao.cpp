#include "pesquisamultiplaselecao.h"

#include "ui_pesquisamultiplaselecao.h"

#include "lookup/datatableview.h"
#include "lookup/lookupgrid.h"
#include "lookup/querycomposition.h"
#include "platform/app/application.h"
#include "platform/error.h"

#include <QMenu>

using veska::app::Application;
using veska::app::Cursor;
using veska::app::CursorGuard;
using namespace veska::lookup;

TF_PesquisaMultiplaSelecao* F_PesquisaMultiplaSelecao = nullptr;

namespace {

// The grid has exactly this many columns: the tick column and nine more.
constexpr int kGridColumns = 10;
constexpr int kTickColumnWidth = 41;

} // namespace

TF_PesquisaMultiplaSelecao::TF_PesquisaMultiplaSelecao(QWidget* parent)
    : LookupDialog(parent), ui(std::make_unique<Ui::TF_PesquisaMultiplaSelecao>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaMultiplaSelecao"));
    QueryConsulta.setObjectName(QStringLiteral("QueryConsulta"));
    QueryConsulta.setDatabaseName(QStringLiteral("Data_Base"));
    // The ticks are edits of the local cache, never applied.
    QueryConsulta.setCachedUpdates(true);

    DataTableView* view = cxGrid1DBTableView1();
    view->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    view->setQuery(&QueryConsulta);
    QueryTableModel* model = view->tableModel();
    model->setColumnCount(kGridColumns);
    model->setCheckBoxColumn(0, QStringLiteral("1"), QStringLiteral("0"));
    view->setFixedColumnWidth(0, kTickColumnWidth);

    wire({.grid = view,
          .searchBox = ui->Word_Search,
          .searchButton = ui->B_Localiza,
          .searchButtonNeedsText = true,
          .search = [this] { B_LocalizaClick(); },
          .searchBoxSearch = [this] { Localizar1Click(); },
          .markedView = view,
          .markedQuery = &QueryConsulta});

    setUpFrame(QSize(620, 440));
    setKeyAreas(ui->Panel1, ui->cxGrid1);
}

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
    // The query is closed when Open ends, whichever way.
    struct CloseAtEnd {
        veska::data::Query& query;
        ~CloseAtEnd() { query.close(); }
    } closeAtEnd{QueryConsulta};

    QueryConsulta.close();
    QueryConsulta.setSql(outerQueryMultipla(SQL, OrderField));
    QueryConsulta.open();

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
        if (i >= kGridColumns)
            throw veska::Error(QStringLiteral("Índice de lista fora dos limites (%1)").arg(i));
        model->bindColumn(i, i);
    }
    for (int c = 0; c < kGridColumns; ++c)
        model->setColumnVisible(c, c < names.size());
    model->setColumnCaption(0, QString());
    cxGrid1DBTableView1()->proxy()->clearFilters();
    cxGrid1DBTableView1()->fitColumnsToContent();

    // DefaultField counts the caller's columns from 1, and SEL is entry 0
    // until it is removed: the selection then stays on the caller's column.
    selectEntry(ui->ComboBox1, DefaultField);
    removeEntry(ui->ComboBox1, selEntry);
    selectEntry(ui->ComboBox2, DefaultOperator - 1);

    if (showModal() != QDialog::Accepted)
        return std::nullopt;

    QStringList result;
    QueryConsulta.first();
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
    {
        CursorGuard hourglass(Cursor::HourGlass);
        const SearchPanel panel{ui->ComboBox1,      ui->ComboBox2,      ui->Word_Search,
                                ui->RadioMaiuscula, ui->RadioMinuscula, ui->RadioIdentico};
        QueryConsulta.setSql(
            withSearchCondition(QueryConsulta.sql(), searchConditionLine(panel.search())));
        QueryConsulta.open();
    }
    noteSearchResult(QueryConsulta);
    return acceptSingleMatch(QueryConsulta);
}

void TF_PesquisaMultiplaSelecao::Localizar1Click() {
    if (B_LocalizaClick() == SearchOutcome::NoRows && !searchFoundNothing())
        cxGrid1DBTableView1()->setFocus();
}
