#pragma once

// What an objective of a scripted mission asks for.
enum class ObjectiveTypes { Secure = 0, Kill = 1, Rescue = 2 };
