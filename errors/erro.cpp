#include "erro.h"

#include "platform/app/application.h"
#include "platform/data/query.h"
#include "platform/error.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Erro* F_Erro = nullptr;

namespace {

QString errorText(const std::exception& e) {
    if (const auto* err = dynamic_cast<const veska::Error*>(&e))
        return err->message();
    return QString::fromUtf8(e.what());
}

// Any line break (CR LF, CR, LF) becomes CR LF.
QString withCrLf(const QString& text) {
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    s.replace(u'\n', QLatin1String("\r\n"));
    return s;
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setGeometry(159, 71, 305, 90);
    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    PopupMenu1 = new QMenu(this);
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Memo1->mapToGlobal(pos)); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            [this] { Copiarinformaestcnicas1Click(); });
}

void TF_Erro::Translate(QObject*, const std::exception& e) {
    const QString message = errorText(e);
    sMensagemTecnica = message;
    {
        veska::data::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql(QStringLiteral("select veska.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        q.paramByName(QStringLiteral("1")).setAsString(message);
        q.open();
        Memo1->setPlainText(withCrLf(q.fieldByName(QStringLiteral("mensagem")).asString()));
    }
    exec();
}

void TF_Erro::SpeedButton1Click() {
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    const QString crlf = QStringLiteral("\r\n");
    QString shown = Memo1->toPlainText();
    shown = withCrLf(shown);
    QGuiApplication::clipboard()->setText(
        QStringLiteral("****** Mensagem Exibida ******") + crlf + shown + crlf + crlf +
        QStringLiteral("****** Mensagem Técnica ******") + crlf + sMensagemTecnica + crlf);
}
