#include "app/LayoutMenu.h"

#include "app/TF_main.h"
#include "details/TF_details.h"
#include "layout/TF_layout.h"
#include "platform/Dialogs.h"

namespace pel {

namespace {
// The Details button is enabled exactly while the fields show a result.
bool ResultShown()
{
    return F_main && F_details && F_main->BitBtn5->isEnabled() && F_details->SelectedBlock();
}
} // namespace

void ResultFieldsMenu(QWidget& field, const QPoint& pos)
{
    if (ResultShown() && AskLayoutMenu(&field, field.mapToGlobal(pos)))
        F_details->OpenLayout(F_details->SelectedBlock());
}

void OpenSelectedLayout()
{
    if (ResultShown())
        F_details->OpenLayout(F_details->SelectedBlock());
}

} // namespace pel
