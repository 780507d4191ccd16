/* The ids of resource_dialog.rc. */
#ifndef RESOURCE_DIALOG_H
#define RESOURCE_DIALOG_H

#define IDD_SAVE 100
#define IDC_NAME 101
#define IDC_SAVE 102

#endif
