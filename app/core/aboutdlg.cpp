/*
 * Builds the about box from its template and adds nothing else.
 */
#include "aboutdlg.h"

#include "resources/settings_about_resources.h"

CAboutDlg::CAboutDlg() : ui::Dialog(resources::aboutBoxTemplate()) {}
