// The settings dialog's left column: the identity shown by the logo screen, saved only with
// "Enregistrer", and the reminder of the room's keys.
import { expect, openRoom, openSettings, test, toast } from "./bibleFixtures";

test("the identity is saved with Enregistrer, cut to 60 and 80 characters, and shown by the logo screen", async ({
  page,
  context,
  relay,
}) => {
  const output = await context.newPage();
  await output.goto(relay.base + "/output/main");
  await openRoom(page, relay);
  let dialog = await openSettings(page);
  await expect(dialog.getByText("Affichés par l'écran Logo (touche L).")).toBeVisible();
  const name = "Église évangélique de la Cité — culte de célébration du dimanche 10 h";
  const tagline = "Bienvenue à la maison ! ".repeat(4);
  await dialog.getByLabel("Nom", { exact: true }).fill(name);
  await dialog.getByLabel("Slogan / message d'accueil").fill(tagline);
  await dialog.getByRole("button", { name: "Enregistrer", exact: true }).click();
  await expect(toast(page)).toHaveText("Identité enregistrée");

  // Unsaved edits go with the dialog.
  await dialog.getByLabel("Nom", { exact: true }).fill("Brouillon");
  await dialog.getByRole("button", { name: "Fermer" }).click();
  dialog = await openSettings(page);
  await expect(dialog.getByLabel("Nom", { exact: true })).toHaveValue(name.slice(0, 60));
  await expect(dialog.getByLabel("Slogan / message d'accueil")).toHaveValue(tagline.slice(0, 80));
  await dialog.getByRole("button", { name: "Fermer" }).click();

  await page.keyboard.press("l");
  await expect(output.getByText(name.slice(0, 60), { exact: true })).toBeVisible();
});

test("lists the room's keys", async ({ page, relay }) => {
  await openRoom(page, relay);
  const dialog = await openSettings(page);
  const keys = dialog.getByRole("region", { name: "Raccourcis" });
  await expect(keys.locator("dt")).toHaveText([
    "→ / Espace",
    "←",
    "Page ↓",
    "Page ↑",
    "1 … 9",
    "Entrée",
    "Échap",
    "B",
    "L",
    "D",
    "Ctrl / ⌘ + Z",
    "Ctrl / ⌘ + Maj + Z, Ctrl + Y",
    "Ctrl / ⌘ + K",
  ]);
  await expect(keys.locator("dd")).toHaveText([
    "Diapositive suivante (enchaîne l'élément suivant)",
    "Diapositive précédente (revient à l'élément précédent)",
    "Première diapositive de l'élément suivant",
    "Première diapositive de l'élément précédent",
    "Aller à la diapositive n",
    "Envoie l'aperçu à l'antenne (réglage Aperçu)",
    "Effacer (fond seul) ; dans un champ : rend les touches à la régie",
    "Noir",
    "Logo",
    "Dual-Look",
    "Annuler la dernière modification de la bibliothèque",
    "Rétablir la modification annulée",
    "Palette de commandes",
  ]);
  // Escape closes the dialog, through the room's keys.
  await page.keyboard.press("Escape");
  await expect(dialog).toHaveCount(0);
});
