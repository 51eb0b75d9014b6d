// The page's texts in English, keyed by the German ones the page shows
// (index.html). The page applies the table when ?sprache=en is given or
// English is kept in the browser's storage; German is the page as written.
// "hinweis" holds HTML (the instructions with their key caps); every other
// text is plain and goes into textContent.
window.NL_SPRACHE_EN = {
  lang: 'en',
  texte: {
    'netzlabor – Datenkommunikation und Rechnernetze':
        'netzlabor – data communication and computer networks',
    'netzlabor: Bild des Programms, Eingaben über Tastatur und Maus':
        'netzlabor: the program\'s picture, input by keyboard and mouse',
    'netzlabor wird geladen …': 'netzlabor is loading …',
    'netzlabor ist beendet.': 'netzlabor has ended.',
    'Neu starten': 'Start again',
    'Achtung: ': 'Warning: ',
    'Dieser Browser kann netzlabor nicht ausführen (kein WebAssembly).':
        'This browser cannot run netzlabor (no WebAssembly).',
    // For the language switch beside the canvas.
    'Sprache': 'Language',
    'Werkzeuge': 'Tools',
    'Deutsch': 'Deutsch',
    'English': 'English',
  },
  hinweis:
      '<strong>How it works:</strong> Click once into the picture, then control netzlabor with ' +
      'the keyboard: <kbd>←</kbd><kbd>→</kbd><kbd>↑</kbd><kbd>↓</kbd> and <kbd>Return</kbd> ' +
      'choose, <kbd>Esc</kbd> goes back, <kbd>F1</kbd> shows the help, <kbd>F3</kbd> pauses, ' +
      '<kbd>+</kbd>/<kbd>-</kbd> change the speed. The mouse works too. Sound starts after the ' +
      'first key; saved sample files stay in this browser.',
};
