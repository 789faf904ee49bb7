// The main window: job inputs, results and the program's commands.
#pragma once

#include "app/JobWindows.h"
#include "calc/costing/Quote.h"
#include "calc/job/JobObject.h"
#include "calc/press/Imposition.h"

#include "platform/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <optional>
#include <string>

class TF_main : public QWidget {
    Q_OBJECT
public:
    explicit TF_main(QWidget* parent = nullptr);
    ~TF_main() override;

    // Lifecycle.
    void FormCreate();
    void FormDestroy();

    // Commands.
    void BitBtn1Click(); // Exit
    void Image11Click(); // Minimise
    void BitBtn3Click(); // Version
    void BitBtn2Click(); // Options
    void BitBtn5Click(); // Details
    void BitBtn4Click(); // Calculate

    // Job inputs.
    bool EditKeyPress(QLineEdit* sender, QChar key); // false: the key is discarded
    // A text pasted, dropped or composed into a job field: the digits to
    // insert, or nullopt when it is refused (the message shown).
    std::optional<QString> EditTextArrives(QLineEdit* sender, const QString& text);
    void EditExit(QLineEdit* sender);
    void BitBtnOff();
    void CheckLabelClick(QObject* sender);

    // Window frame.
    void Image5MouseDown(Qt::MouseButton button, QPoint pos);
    void Image5MouseMove(Qt::MouseButtons buttons, QPoint pos);
    void Image2MouseDown(QObject* sender);
    void Image2MouseUp(QObject* sender, Qt::MouseButton button, QPoint pos);

    // Title bar.
    pel::TImage* Image5;
    pel::TImage* Image9;
    pel::TLabel* Label9;
    pel::TLabel* Label8;
    pel::TImage* Image6;
    pel::TImage* Image2;
    pel::TImage* Image7;
    pel::TImage* Image3;
    pel::TImage* Image8;
    pel::TImage* Image4;
    pel::TImage* Image12;
    pel::TImage* Image11;

    // Body.
    pel::TImage* Image1;
    pel::TImage* Image10;
    pel::TLabel* Label11;
    pel::TLabel* Label4;
    QLineEdit* Edit1;
    pel::TLabel* Label1;
    QLineEdit* Edit2;
    pel::TLabel* Label2;
    QLineEdit* Edit3;
    pel::TLabel* Label3;
    pel::TLabel* Label12;
    QRadioButton* RadioButton1;
    pel::TLabel* Label14;
    QRadioButton* RadioButton2;
    pel::TLabel* Label15;
    pel::TLabel* Label10;
    QCheckBox* CheckBox1;
    pel::TLabel* Label16;
    QCheckBox* CheckBox3;
    pel::TLabel* Label17;
    QCheckBox* CheckBox2;
    pel::TLabel* Label18;
    QCheckBox* CheckBox4;
    pel::TLabel* Label19;
    QWidget* Panel1; // holds the calculate pictures
    pel::TImage* Image13;
    pel::TImage* Image14;
    pel::TLabel* Label13;
    QLineEdit* Edit4;
    pel::TLabel* Label5;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    pel::TLabel* Label6;
    QLineEdit* Edit7;
    pel::TLabel* Label7;
    QComboBox* GrainJobBox; // the job's grain, between the result row and the buttons
    // The job's colours, sides and 見積書 lines (set in the quote window),
    // kept and stored like the trim and the ticks.
    pel::TQuoteJob QuoteJob;
    // The one job of the window: the Calculate runs it, the details,
    // layout and quote windows read its answer.
    pel::TJob Job{pel::TJobSettings{}};
    // The layout and quote windows of the job, opened on the details
    // window's asking.
    pel::TJobWindows Windows{*this};
    pel::TQuoteJob StoredQuoteJob; // as read at the start
    // The back's head (set in the quote window too), kept the same way.
    pel::TBackHead BackHead = pel::TBackHead::HeadToHead;
    pel::TBackHead StoredBackHead = pel::TBackHead::HeadToHead;
    QPushButton* BitBtn5;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn1;

    // Drag state of the window frame.
    int DragX = 0;
    int DragY = 0;
    bool DragReady = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    void WireCommands();
    void WireJobInputs();
    void SetRadio(QRadioButton* button, bool selected);
    void ReturnFocus(QWidget* focus);
    // The control the first line of the fault text is about.
    QWidget* FieldAtFault() const;
    // The pressed picture lying under a title-bar button or the calculate picture.
    pel::TImage* PressedPicture(QObject* sender) const;
};

extern TF_main* F_main;
