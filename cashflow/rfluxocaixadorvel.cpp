#include "rfluxocaixadorvel.h"

TF_RFluxoCaixaDorvel* F_RFluxoCaixaDorvel = nullptr;

TF_RFluxoCaixaDorvel::TF_RFluxoCaixaDorvel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_RFluxoCaixaDorvel"));
    setWindowTitle(QStringLiteral("Relatório Fluxo de Caixa"));
    resize(508, 404);
}
