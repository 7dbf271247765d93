// The keys reminded in the settings dialog, key then meaning, in the order shown: the room
// actions' own lines, with the two keys that are not actions (slide digits, the palette).
import { roomActions } from "./roomActions";

const actionLines = roomActions.flatMap((action) => (action.help ? [action.help] : []));

export const shortcutHelp: readonly (readonly [key: string, meaning: string])[] = [
  // → and ←, Page ↓ and Page ↑ first, then the digits that jump to a slide, then the switches.
  ...actionLines.slice(0, 4),
  ["1 … 9", "Aller à la diapositive n"],
  ...actionLines.slice(4),
  ["Ctrl / ⌘ + K", "Palette de commandes"],
];
