// The Calculate and Details commands.
#include "app/JobInputs.h"
#include "app/Program.h"
#include "app/TF_main.h"
#include "base/Paths.h"
#include "calc/job/Job.h"
#include "calc/job/JobFigures.h"
#include "details/TF_details.h"
#include "dialogs/TF_warning.h"

void TF_main::BitBtn4Click()
{
    pel::CreateDetails();
    if (!InputFaults(*this).empty()) {
        // The dialog asks for the text again, as the command always has.
        ShowWarning(this, QString::fromStdString(InputFaults(*this)));
        FieldAtFault()->setFocus(Qt::OtherFocusReason);
        return;
    }
    F_details->ClearMarks();
    const pel::TJobInput input = JobInputOf(*this);
    // One reading serves the table, the marks and the layout picture.
    {
        pel::TSettingsFile file(pel::SettingsPath());
        Job.UseSettings(pel::ReadJobSettings(file));
    }
    // The details window shows the recommendation as the job makes it; an
    // error ends the command in the error box, as it always has.
    Job.TakeTextsAsTyped();
    Job.Calculate(input, QuoteJob, F_details);
    Job.RaiseError();
    F_details->ShowMarks();
    F_details->FindBestLater();
    BitBtn5->setEnabled(true);
    // The answer is read here: no other window of ours stays over it.
    if (isVisible())
        raise();
}

void TF_main::BitBtn5Click()
{
    pel::CreateDetails();
    const QLabel* names[4] = {Label16, Label17, Label18, Label19};
    for (int r = 0; r < 4; ++r)
        F_details->StaticText[r]->setText(QStringLiteral(" ") + names[r]->text() + QStringLiteral("判 "));
    F_details->ShowDetails();
}
