/*
 * Applies skin settings to the main window: the title and body pictures, and the background and
 * text colours of the three section captions. The pictures go to Image9 and Image10, which lie
 * over the built-in title bar and background.
 */
#include "app/Skin.h"

#include "app/TF_main.h"
#include "options/Colours.h"
#include "platform/Picture.h"

namespace pel {

namespace {
void ApplyPicture(TImage& image, const QString& path)
{
    // An empty path clears the picture. A path to a file that does not exist leaves the current
    // picture in place.
    if (path.isEmpty())
        image.ClearPicture();
    else if (PictureFileExists(path))
        image.SetPicture(LoadPicture(path));
}

void SetCaptionColour(QLabel& label, QPalette::ColorRole role, const QColor& colour)
{
    QPalette pal = label.palette();
    // Works on a copy of the label's palette, so only the one role changes and the label's other
    // colours stay.
    pal.setColor(role, colour);
    label.setPalette(pal);
}
} // namespace

void ApplySkin(TF_main& form, const TSkinSettings& skin)
{
    ApplyPicture(*form.Image9, skin.titlePath);
    ApplyPicture(*form.Image10, skin.bodyPath);
    const QColor back = ColourFromNumber(skin.backColour);
    // The background colour shows only because these captions fill their background, which
    // BuildControls turns on.
    for (QLabel* label : {form.Label10, form.Label11, form.Label13})
        SetCaptionColour(*label, QPalette::Window, back);
    const QColor text = ColourFromNumber(skin.textColour);
    for (QLabel* label : {form.Label10, form.Label11, form.Label13})
        SetCaptionColour(*label, QPalette::WindowText, text);
}

} // namespace pel
