// The embedded XRC document and the icon.

#include "manager/dialog_resource.h"

#include <wx/mstream.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xh_bttn.h>
#include <wx/xrc/xh_dlg.h>
#include <wx/xrc/xh_stbmp.h>
#include <wx/xrc/xh_stbox.h>
#include <wx/xrc/xh_sttxt.h>
#include <wx/xrc/xmlres.h>

#include <cstddef>

#include "manager/icon_128.xpm"

extern const unsigned char brannock_xrc[];
extern const std::size_t brannock_xrc_size;

bool load_dialog_resource() {
  // Only a success is remembered; after a failure the next call goes through all the steps again.
  static bool loaded = false;
  if (loaded) return true;
  wxXmlResource* resources = wxXmlResource::Get();
  // The resource object owns the handlers from here on. A control class used in the document needs
  // its handler in this list, or the control is not created.
  resources->AddHandler(new wxDialogXmlHandler);
  resources->AddHandler(new wxButtonXmlHandler);
  resources->AddHandler(new wxStaticTextXmlHandler);
  resources->AddHandler(new wxStaticBitmapXmlHandler);
  resources->AddHandler(new wxStaticBoxXmlHandler);
  wxMemoryInputStream input(brannock_xrc, brannock_xrc_size);
  auto* document = new wxXmlDocument;
  if (!document->Load(input)) {
    // The document changes owner only at LoadDocument below, so a failed one is still deleted
    // here.
    delete document;
    return false;
  }
  loaded = resources->LoadDocument(document, "brannock.xrc");  // takes the document
  return loaded;
}

// Searches the dialog's direct children for a size in dialog units, marked by a final d: "200,90d"
// gives 200 by 90. A size in pixels, without the d, is passed over, and a missing dialog or size
// gives wxDefaultSize.
wxSize dialog_resource_size() {
  const wxXmlNode* dialog = wxXmlResource::Get()->GetResourceNode(kDialogResourceName);
  for (const wxXmlNode* child = dialog ? dialog->GetChildren() : nullptr; child != nullptr;
       child = child->GetNext()) {
    long width = 0, height = 0;
    wxString text = child->GetNodeContent();
    if (child->GetName() == "size" && text.EndsWith("d") && text.BeforeFirst(',').ToLong(&width) &&
        text.AfterFirst(',').BeforeLast('d').ToLong(&height)) {
      return wxSize(static_cast<int>(width), static_cast<int>(height));
    }
  }
  return wxDefaultSize;
}

wxIcon load_manager_icon() { return wxIcon(icon_128_xpm); }
