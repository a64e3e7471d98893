// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program sets on the application before its window exists.
void SetUpApplication();
