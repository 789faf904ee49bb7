#include "app/Program.h"

#include "app/TF_main.h"
#include "details/TF_details.h"

namespace pel {

void CreateDetails()
{
    if (!F_details && F_main)
        F_details = new TF_details(F_main);
}

void CreateWindows()
{
    F_main = new TF_main();
    CreateDetails();
}

void CreateAndShowWindows()
{
    F_main = new TF_main();
    F_main->show();
}

void DestroyWindows()
{
    delete F_details;
    F_details = nullptr;
    delete F_main;
    F_main = nullptr;
}

} // namespace pel
