#pragma once

struct SDL_Window;

/// Hands the keyboard back to the game window after one of the host's modal dialogs. The game
/// window lost the focus to our own dialog, not to another program, so that is no trip to the
/// background: the focus changes the dialog caused are taken out of the event queue (and events
/// of the dialog's own window with them) before the game window is raised and focused again.
/// Without a window manager nothing else would give the focus back. The mouse is handed back
/// as well.
class DialogFocus {
public:
    static void returnTo(SDL_Window* gameWindow);
};
