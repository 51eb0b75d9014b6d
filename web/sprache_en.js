// The page's texts in English, keyed by the German ones the page shows
// (index.html). The page applies the table when ?sprache=en is given,
// English is kept in the browser's storage or chosen in the page; German is
// the page as written.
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
    // Stepping: the buttons' labels and tooltips.
    'Schritt für Schritt': 'Step by step',
    'Zum ersten Schritt (Pos1)': 'To the first step (Home)',
    'Ein Schritt zurück (Links)': 'One step back (Left)',
    'Anhalten oder weiter (F3)': 'Pause or go on (F3)',
    'Ein Schritt vor (Rechts)': 'One step forward (Right)',
    // The recording and the link.
    'Aufnahme (GIF)': 'Record (GIF)',
    'Aufnahme beenden': 'Stop recording',
    'GIF speichern ({kb} kB, {s} s)': 'Save GIF ({kb} kB, {s} s)',
    'Link zu dieser Einstellung': 'Link to this setting',
    // {fehler}: the program's own line, already in English.
    'Diese Adresse lässt sich nicht öffnen: {fehler}.': 'This address cannot be opened: {fehler}.',
    // Reduced motion (the system's setting).
    'Ihr System wünscht weniger Bewegung: Jede Animation hält nach ihrem ersten Schritt an. Rechts (→) geht einen Schritt weiter, F3 lässt sie laufen.':
        'Your system asks for reduced motion: every animation pauses after its first step. Right (→) goes one step on, F3 lets it run.',
    // The events beside the picture.
    'Ereignisse der Animation': 'Events of the animation',
    'Vorhersage': 'Prediction',
    'Ereignisse': 'Events',
    // The browser's storage of the sample files ({grund}: the browser's reason).
    'die gespeicherten Abtastdateien ließen sich nicht lesen ({grund})':
        'the saved sample files could not be read ({grund})',
    '{datei} ließ sich im Browser nicht speichern ({grund})':
        '{datei} could not be saved in the browser ({grund})',
    '{datei} ließ sich im Browser nicht speichern und fehlt nach dem Neuladen ({grund})':
        '{datei} could not be saved in the browser and is lost on reload ({grund})',
    // The measured series (messreihe.js).
    'Messreihe (F5)': 'Series (F5)',
    'Messreihe': 'Measured series',
    'Messreihe der Einstellung, die im Auswahlmenü markiert ist':
        'Series of the setting marked in the selection menu',
    'Punkt {item}, Einstellung {spalte}: {fertig} von {alle} Läufen':
        'item {item}, setting {spalte}: {fertig} of {alle} runs',
    'Abbrechen': 'Stop',
    'CSV speichern': 'Save CSV',
    'SVG speichern': 'Save SVG',
    'Wählen Sie zuerst eine Visualisierung mit Auswahlmenü, oder drücken Sie dort F5.':
        'First choose a visualisation with a selection menu, or press F5 there.',
    'Die Messreihe ist nicht gelungen: {fehler}': 'The series did not succeed: {fehler}',
    // The diagram panel (F8).
    'Diagramm': 'Diagram',
    'Diagramm zeigen (F8)': 'Show diagram (F8)',
    'Diagramm verbergen (F8)': 'Hide diagram (F8)',
    '{titel}: {n} Marken und Balken bis Schritt {schritt}': '{titel}: {n} marks and bars up to step {schritt}',
    'Noch kein Diagramm: es zeigt die laufende Animation.':
        'No diagram yet: it shows the running animation.',
  },
  hinweis:
      '<strong>How it works:</strong> Click once into the picture, then control netzlabor with ' +
      'the keyboard: <kbd>←</kbd><kbd>→</kbd><kbd>↑</kbd><kbd>↓</kbd> and <kbd>Return</kbd> ' +
      'choose, <kbd>Esc</kbd> goes back, <kbd>F1</kbd> shows the help, <kbd>F3</kbd> pauses, ' +
      '<kbd>+</kbd>/<kbd>-</kbd> change the speed; while paused <kbd>→</kbd> goes one step ' +
      'forward, <kbd>←</kbd> one back and <kbd>Home</kbd> to the first step. The mouse works ' +
      'too; <kbd>Shift</kbd>+<kbd>Tab</kbd> leaves the picture for the buttons. Sound starts ' +
      'after the first key; saved sample files stay in this browser.',
};
