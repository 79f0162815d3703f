// The application's web pages, opened in the system browser from the About
// section. The addresses are settings of the interface's build
// (VITE_MATHLOOM_WEBSITE_URL, VITE_MATHLOOM_SUPPORT_EMAIL).

const website = (import.meta.env.VITE_MATHLOOM_WEBSITE_URL ?? 'https://mathloom.example').replace(/\/+$/, '');
const supportEmail = import.meta.env.VITE_MATHLOOM_SUPPORT_EMAIL ?? 'support@mathloom.example';

export interface AboutLink {
  label: string;
  target: string;
}

export const ABOUT_LINKS: readonly AboutLink[] = [
  { label: 'Website', target: `${website}/` },
  { label: 'Privacy Policy', target: `${website}/privacy-policy.html` },
  { label: 'Terms of Service', target: `${website}/terms.html` },
  { label: 'Refund Policy', target: `${website}/refund.html` },
  { label: 'Contact support', target: `mailto:${supportEmail}` },
];
