#pragma once

// The few operating-system calls of the host platform the system makes directly.

// Signals the user audibly: the terminal bell on stderr when stderr is a terminal, else nothing.
void MessageBeep(unsigned nType);

// 0 when strPath exists and allows nMode (0 exists, 2 write, 4 read, 6 both), else -1 (as the C runtime).
int _waccess(const wchar_t* pszPath, int nMode);
