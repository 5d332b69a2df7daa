#pragma once
// The dialog resource built into the program (brannock.xrc) and the icon 128.

#include <wx/gdicmn.h>
#include <wx/icon.h>

// Registers the handlers of the resource's controls and loads the resource once.
bool load_dialog_resource();
inline constexpr const char* kDialogResourceName = "102";

// The dialog's size in dialog units as the resource gives it. The toolkit turns
// it into pixels before the dialog's font is set, so the dialog measures it again.
wxSize dialog_resource_size();

wxIcon load_manager_icon();
