// A French hymn as an operator pastes it: a title line, then three sections under headings
// (two of four lines, a chorus of two).
export const pastedHymn = [
  "À toi la gloire",
  "",
  "Couplet 1",
  "À toi la gloire, ô Ressuscité !",
  "À toi la victoire pour l'éternité !",
  "Brillant de lumière, l'ange est descendu,",
  "Il roule la pierre du tombeau vaincu.",
  "",
  "Refrain",
  "À toi la gloire, ô Ressuscité !",
  "À toi la victoire pour l'éternité !",
  "",
  "Couplet 2",
  "Vois-le paraître : c'est lui, c'est Jésus,",
  "Ton Sauveur, ton Maître, oh ! ne doute plus !",
  "Sois dans l'allégresse, peuple du Seigneur,",
  "Et redis sans cesse que Christ est vainqueur.",
].join("\n");
