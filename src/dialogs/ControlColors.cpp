/*
 * Recolours a control by changing a copy of its own palette and setting it back, so roles not
 * listed here, such as the selection highlight, keep their colours.
 */
#include "dialogs/ControlColors.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPalette>
#include <QWidget>

#include "dialogs/ColorSwatch.h"

void SetControlBackground(QWidget* pWidget, RgbColor crBack) {
    const QColor back = CColorSwatch::ToQColor(crBack);
    QPalette palette = pWidget->palette();
    for (QPalette::ColorRole role :
         {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase}) {
        palette.setColor(role, back);
    }
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, Qt::black);
    }
    pWidget->setPalette(palette);
    // The drop-down list is a separate view and gets the palette explicitly.
    if (auto* pCombo = qobject_cast<QComboBox*>(pWidget)) {
        pCombo->view()->setPalette(palette);
    }
}
