// Themes offered by the Bible module, each with references written as an operator would type them.

export type ScriptureTheme = { theme: string; references: readonly string[] };

export const scriptureThemes: readonly ScriptureTheme[] = [
  {
    theme: "Amour",
    references: ["Jn 3:16", "1 Co 13:4-7", "1 Jn 4:7-8", "Rm 8:38-39", "Jn 15:12-13"],
  },
  { theme: "Foi", references: ["Hé 11:1", "Hé 11:6", "Rm 10:17", "Mc 11:22-24", "Ép 2:8-9"] },
  { theme: "Paix", references: ["Jn 14:27", "Ph 4:6-7", "Es 26:3", "Mt 11:28-30", "Ps 4:8"] },
  {
    theme: "Espérance",
    references: ["Jr 29:11", "Rm 15:13", "Es 40:31", "Ps 42:11", "Lm 3:22-23"],
  },
  { theme: "Force", references: ["Ph 4:13", "Es 41:10", "Jos 1:9", "Ps 46:1-3", "2 Co 12:9"] },
  {
    theme: "Pardon",
    references: ["1 Jn 1:9", "Ép 4:32", "Ps 103:10-12", "Mt 6:14-15", "Col 3:13"],
  },
  { theme: "Joie", references: ["Ph 4:4", "Né 8:10", "Ps 16:11", "Jn 15:11", "Ps 118:24"] },
  { theme: "Salut", references: ["Rm 10:9-10", "Ac 4:12", "Jn 14:6", "Ép 2:8", "Tt 3:5"] },
  {
    theme: "Louange",
    references: ["Ps 150:1-6", "Ps 100:1-5", "Hé 13:15", "Ps 34:1-3", "Ps 103:1-5"],
  },
  { theme: "Berger", references: ["Ps 23:1-6", "Jn 10:11", "Es 40:11", "Jn 10:27-28"] },
];
