#include "pesquisaglobal5.h"

#include "ui_pesquisaglobal5.h"

#include "lookup/datatableview.h"
#include "lookup/querycomposition.h"
#include "platform/app/application.h"
#include "platform/error.h"

#include <QMenu>

using veska::app::Application;
using veska::app::Cursor;
using veska::app::CursorGuard;
using namespace veska::lookup;

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

bool isRowId(const QString& fieldName) {
    return fieldName.toUpper() == QLatin1String("ROWID");
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : LookupDialog(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal5>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    Query.setObjectName(QStringLiteral("Query"));
    Query.setDatabaseName(QStringLiteral("Data_Base"));
    Query.afterOpen = [this](veska::data::Query&) { QueryAfterOpen(); };

    DataTableView* grid = DBGrid1();
    grid->tableModel()->setAutoColumns(true);
    grid->setQuery(&Query);

    wire({.grid = grid,
          .searchBox = ui->Word_Search,
          .searchButton = ui->B_Localiza,
          .searchButtonNeedsText = true,
          .search = [this] { B_LocalizaClick(); },
          .searchBoxSearch = [this] { Localizar1Click(); }});
    connect(grid, &DataTableView::titleClick, this,
            Application::guarded(this, &TF_PesquisaGlobal5::DBGrid1TitleClick));
    connect(grid, &DataTableView::gridDoubleClicked, this,
            Application::guarded(this, &TF_PesquisaGlobal5::DBGrid1DblClick));

    setUpFrame(QSize(540, 438));
    setKeyAreas(ui->Panel1, grid);
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

DataTableView* TF_PesquisaGlobal5::DBGrid1() const {
    return ui->DBGrid1;
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField) {
    struct CloseAtEnd {
        veska::data::Query& query;
        ~CloseAtEnd() { query.close(); }
    } closeAtEnd{Query};

    Query.close();
    Query.setSql(outerQueryGlobal5(SQL, OrderField));
    Query.open();
    DBGrid1()->fitColumnsToContent();

    const bool wordSearch = Style == pgWordSearch;
    ui->B_Localiza->setVisible(wordSearch);
    ui->Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        const QStringList names = Query.fieldNames();
        fillColumnList(ui->ComboBox1, names);
        int rowId = -1;
        for (int i = 0; i < names.size(); ++i)
            if (isRowId(names.at(i)))
                rowId = i;
        selectEntry(ui->ComboBox1, DefaultField - 1);
        removeEntry(ui->ComboBox1, rowId);
        selectEntry(ui->ComboBox2, DefaultOperator - 1);
    }
    wordSearch_ = wordSearch;

    if (showModal() != QDialog::Accepted)
        return QVariant();
    if (ResultField < 1 || ResultField > Query.fieldCount())
        throw veska::Error(
            QStringLiteral("Índice de campo fora dos limites (%1)").arg(ResultField - 1));
    return Query.field(ResultField - 1).value();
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
    {
        CursorGuard hourglass(Cursor::HourGlass);
        const SearchPanel panel{ui->ComboBox1,      ui->ComboBox2,      ui->Word_Search,
                                ui->RadioMaiuscula, ui->RadioMinuscula, ui->RadioIdentico};
        Query.setSql(withSearchCondition(Query.sql(), searchConditionLine(panel.search())));
        Query.open();
    }
    noteSearchResult(Query);
    return acceptSingleMatch(Query);
}

void TF_PesquisaGlobal5::Localizar1Click() {
    if (B_LocalizaClick() == SearchOutcome::NoRows && !searchFoundNothing())
        DBGrid1()->setFocus();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column) {
    const QString field = DBGrid1()->tableModel()->fieldNameOf(column);
    if (field.isEmpty())
        return;
    CursorGuard hourglass(Cursor::HourGlass);
    Query.setSql(withTitleOrdering(Query.sql(), field));
    Query.open();
}
