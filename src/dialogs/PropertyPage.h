#pragma once

#include <QString>
#include <QWidget>

class CDataExchange;
class CPrompter;

// One page of a property sheet: its members are exchanged with its controls when the page becomes
// active (the first time after its initialisation) and read back when the user leaves it or
// presses OK. A page never shown keeps the values it was given.
class CPropertyPage : public QWidget {
public:
    CPropertyPage(CPrompter& prompter, QString strCaption);

    const QString& Caption() const { return m_strCaption; }
    bool UpdateData(bool bSaveAndValidate);

    // The sheet's page handling.
    bool OnSetActive();
    bool OnKillActive();

protected:
    virtual void DoDataExchange(CDataExchange& dx) = 0;
    virtual void OnInitDialog();

    CPrompter& m_prompter;

private:
    QString m_strCaption;
    bool m_bInitialised = false;
};
