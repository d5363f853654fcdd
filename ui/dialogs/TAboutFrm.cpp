/*
 * Builds the About box: a sunken, bevelled panel holding the product and version labels, above a
 * centred OK button that accepts the dialog.
 */
#include "ui/dialogs/TAboutFrm.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutFrm::TAboutFrm(const QString& product, const QString& version, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutFrm"));
    setWindowTitle(QStringLiteral("About..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(panel);
    lblProduct = new QLabel(product, panel);
    lblProduct->setObjectName(QStringLiteral("lblProduct"));
    lblVersion = new QLabel(version, panel);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont big = lblProduct->font();
    // The product label is drawn bold and 6 points larger than its default font.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblProduct->setFont(big);
    panelLayout->addWidget(lblProduct);
    panelLayout->addWidget(lblVersion);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // Fixing the size stops the box from being resized; texts shorter than 300 by 160 still get
    // that minimum.
    setFixedSize(sizeHint().expandedTo(QSize(300, 160)));
}
