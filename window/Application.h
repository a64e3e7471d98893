#pragma once

// What the program sets on the application before its window exists.
void SetUpApplication();
