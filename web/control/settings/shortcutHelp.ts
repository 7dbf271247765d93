// The keys reminded in the settings dialog, key then meaning, in the order shown.

export const shortcutHelp: readonly (readonly [key: string, meaning: string])[] = [
  ["→ / Espace", "Diapositive suivante (enchaîne l'élément suivant)"],
  ["←", "Diapositive précédente (revient à l'élément précédent)"],
  ["1 … 9", "Aller à la diapositive n"],
  ["Échap", "Effacer (fond seul) ; dans un champ : rend les touches à la régie"],
  ["B", "Noir"],
  ["L", "Logo"],
  ["D", "Dual-Look"],
  ["Ctrl / ⌘ + K", "Palette de commandes"],
];
